// pimbolo_assetgen: writes every asset that the manifests list into the generated resource folder.
//
//   pimbolo_assetgen --manifest DIR|FILE... --out DIR [--font-table FILE] [--jobs N] [--force]
//
// Each entry is keyed by a hash of its own text (and of the font table and the recipe version); an
// entry whose hash is unchanged and whose files exist is skipped, so a rebuild with nothing changed
// takes a moment. Files of entries that left the manifests are removed. Every .json file of a
// manifest folder is read; the voice settings that one of them gives hold for all.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tools/assetgen/Generator.hpp"

using namespace assetgen;

namespace {

// Raise when a recipe's drawing or sound changes, so every entry is made again.
constexpr const char* kRecipeVersion = "assetgen-2";
constexpr const char* kStateFile = ".assetgen-state.json";

bool readJson(const fs::path& file, json& out) {
  std::ifstream in(file);
  if (!in) return false;
  try {
    out = json::parse(in);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s is not valid JSON: %s\n", file.string().c_str(), e.what());
    return false;
  }
}

// Copies the strokes a character picture is cut from into its entry: the list `list` of level
// `level` of the table `strokeTable` (a file of the tables folder).
std::string attachStrokes(json& spec, const fs::path& tables) {
  std::string table = spec.value("strokeTable", "");
  json doc;
  if (table.empty() || table.find("..") != std::string::npos || !readJson(tables / table, doc))
    return "cannot read the stroke table '" + table + "'";
  const json* list = nullptr;
  if (doc.contains(spec.value("level", "")) && doc[spec.value("level", "")].is_object()) {
    const json& row = doc[spec.value("level", "")];
    if (row.contains(spec.value("list", ""))) list = &row[spec.value("list", "")];
  }
  if (!list || !list->is_array() || list->empty())
    return spec.value("path", "") + ": " + table + " has no strokes for it";
  spec["strokes"] = *list;
  return "";
}

// Copies a level's piece offsets into its pieces entry: the `pos` list of level `level` of
// activity `activity` in the content table `table` (a file of the tables folder).
std::string attachOffsets(json& spec, const fs::path& tables) {
  std::string table = spec.value("table", "");
  json doc;
  if (table.empty() || table.find("..") != std::string::npos || !readJson(tables / table, doc) ||
      !doc.is_object())
    return "cannot read the content table '" + table + "'";
  const std::string activity = spec.value("activity", ""), level = spec.value("level", "");
  const json* pos = nullptr;
  if (doc.contains(activity) && doc[activity].is_object() && doc[activity].contains(level) &&
      doc[activity][level].is_object() && doc[activity][level].contains("pos"))
    pos = &doc[activity][level]["pos"];
  if (!pos || !pos->is_array() || pos->empty())
    return spec.value("path", "") + ": " + table + " has no offsets for " + activity + " " + level;
  spec["pos"] = *pos;
  return "";
}

void usage() {
  std::fprintf(stderr,
               "usage: pimbolo_assetgen --manifest DIR|FILE... --out DIR [--font-table FILE] [--tables DIR] "
               "[--jobs N] "
               "[--force]\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> manifests;
  Settings settings;
  fs::path fontTable;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  bool force = false;
  fs::path tables;  // the committed resources, whose stroke tables the character pictures read
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--manifest")
      manifests.emplace_back(value());
    else if (a == "--out")
      settings.out = value();
    else if (a == "--font-table")
      fontTable = value();
    else if (a == "--jobs")
      jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
    else if (a == "--force")
      force = true;
    else if (a == "--tables")
      tables = value();
    else {
      usage();
      return 2;
    }
  }
  if (manifests.empty() || settings.out.empty()) {
    usage();
    return 2;
  }
  if (tables.empty()) tables = fs::absolute(manifests.front()).parent_path().parent_path() / "resources";
  auto started = std::chrono::steady_clock::now();

  json fonts;
  if (!fontTable.empty()) {
    if (readJson(fontTable, fonts))
      settings.fontTable = fonts.value("fonts", json::object());
    else
      std::fprintf(stderr, "assetgen: font table %s could not be read; text uses DejaVu\n",
                   fontTable.string().c_str());
  }

  // Gather the entries of every manifest file, in a stable order.
  std::vector<fs::path> files;
  for (const auto& m : manifests) {
    std::error_code ec;
    if (fs::is_directory(m, ec)) {
      for (const auto& d : fs::directory_iterator(m, ec))
        if (d.path().extension() == ".json") files.push_back(d.path());
    } else {
      files.push_back(m);
    }
  }
  std::sort(files.begin(), files.end());
  bool failed = false;
  std::vector<Entry> entries;
  std::map<std::string, std::string> owner;      // output path -> manifest file
  std::map<std::string, std::string> voiceFrom;  // voice setting -> manifest file
  for (const auto& f : files) {
    json doc;
    if (!readJson(f, doc) || !doc.is_object()) {
      std::fprintf(stderr, "assetgen: %s: cannot read the manifest\n", f.string().c_str());
      failed = true;
      continue;
    }
    // One voice for every manifest: a setting given differently by two of them is an error.
    if (doc.contains("voice") && doc["voice"].is_object()) {
      for (auto& [k, v] : doc["voice"].items()) {
        if (settings.voice.contains(k) && settings.voice[k] != v) {
          std::fprintf(stderr, "assetgen: %s: voice \"%s\" differs from %s's\n",
                       f.filename().string().c_str(), k.c_str(), voiceFrom[k].c_str());
          failed = true;
          continue;
        }
        settings.voice[k] = v;
        voiceFrom[k] = f.filename().string();
      }
    }
    for (const auto& listed : doc.value("assets", json::array())) {
      // A character picture carries the strokes it is cut from, so a changed table is a changed entry.
      json spec = listed;
      if (spec.is_object() && spec.value("recipe", "") == "pieces") {
        if (std::string why = attachOffsets(spec, tables); !why.empty()) {
          std::fprintf(stderr, "assetgen: %s: %s\n", f.filename().string().c_str(), why.c_str());
          failed = true;
          continue;
        }
      }
      if (spec.is_object() && spec.contains("strokeTable")) {
        if (std::string why = attachStrokes(spec, tables); !why.empty()) {
          std::fprintf(stderr, "assetgen: %s: %s\n", f.filename().string().c_str(), why.c_str());
          failed = true;
          continue;
        }
      }
      Entry e{spec, f.filename().string()};
      if (std::string why = validate(e); !why.empty()) {
        std::fprintf(stderr, "assetgen: %s: %s\n", e.where.c_str(), why.c_str());
        failed = true;
        continue;
      }
      bool dup = false;
      for (const auto& out : outputsOf(e)) {
        if (auto it = owner.find(out); it != owner.end()) {
          std::fprintf(stderr, "assetgen: %s: %s is already made by an entry of %s\n", e.where.c_str(),
                       out.c_str(), it->second.c_str());
          dup = true;
        }
      }
      if (dup) {
        failed = true;
        continue;
      }
      for (const auto& out : outputsOf(e)) owner[out] = e.where;
      entries.push_back(std::move(e));
    }
  }

  // Pieces are cut from a picture that another entry makes: they carry its entry, so that a
  // changed picture cuts them again, and they are cut once every other entry is made.
  {
    std::map<std::string, const json*> byPath;
    for (const auto& e : entries) byPath[e.path()] = &e.spec;
    std::vector<Entry> kept;
    for (auto& e : entries) {
      if (e.spec.value("recipe", "") == "pieces") {
        auto it = byPath.find(e.spec.value("source", ""));
        if (it == byPath.end()) {
          std::fprintf(stderr, "assetgen: %s: %s: no entry makes its picture %s\n", e.where.c_str(),
                       e.path().c_str(), e.spec.value("source", "").c_str());
          failed = true;
          continue;
        }
        e.spec["sourceEntry"] = *it->second;
      }
      kept.push_back(std::move(e));
    }
    entries = std::move(kept);
  }

  std::error_code ec;
  fs::create_directories(settings.out, ec);
  settings.tmp = settings.out / ".assetgen-tmp";
  fs::create_directories(settings.tmp, ec);
  json state = json::object();
  if (!force) readJson(settings.out / kStateFile, state);
  if (!state.is_object()) state = json::object();

  // Work out what must be made.
  std::string shared = std::string(kRecipeVersion) + settings.fontTable.dump() + settings.voice.dump();
  std::vector<std::pair<size_t, std::string>> todo;  // entry index, hash
  json next = json::object();
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string h = hashText(shared + entries[i].spec.dump());
    bool present = true;
    for (const auto& out : outputsOf(entries[i]))
      present = present && fs::is_regular_file(settings.out / out, ec);
    if (!force && present && state.value(entries[i].path(), "") == h)
      next[entries[i].path()] = h;
    else
      todo.emplace_back(i, h);
  }

  // Files of entries that are gone from the manifests are removed, so that nothing stale hides a
  // missing asset.
  if (fs::is_regular_file(settings.out / ".assetgen-outputs.json", ec)) {
    json old;
    if (readJson(settings.out / ".assetgen-outputs.json", old) && old.is_array())
      for (const auto& o : old)
        if (o.is_string() && !owner.count(o.get<std::string>()))
          fs::remove(settings.out / o.get<std::string>(), ec);
  }

  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "assetgen: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  // Pictures and sounds first, then the pieces cut from those pictures.
  std::stable_partition(todo.begin(), todo.end(),
                        [&](const auto& t) { return entries[t.first].spec.value("recipe", "") != "pieces"; });
  const size_t firstPieces = static_cast<size_t>(
      std::find_if(todo.begin(), todo.end(),
                   [&](const auto& t) { return entries[t.first].spec.value("recipe", "") == "pieces"; }) -
      todo.begin());
  std::mutex m;
  auto runJobs = [&](size_t from, size_t to) {
    std::atomic<size_t> nextJob{from};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<size_t>(jobs, to - from); ++t) {
      pool.emplace_back([&] {
        for (size_t j; (j = nextJob++) < to;) {
          const Entry& e = entries[todo[j].first];
          std::string err;
          try {
            err = generate(e, settings);
          } catch (const std::exception& ex) {
            err = ex.what();
          }
          std::lock_guard<std::mutex> lock(m);
          if (err.empty()) {
            next[e.path()] = todo[j].second;
          } else {
            std::fprintf(stderr, "assetgen: %s: %s: %s\n", e.where.c_str(), e.path().c_str(), err.c_str());
            failed = true;
          }
        }
      });
    }
    for (auto& t : pool) t.join();
  };
  runJobs(0, firstPieces);
  runJobs(firstPieces, todo.size());

  json outputs = json::array();
  for (const auto& [out, file] : owner) outputs.push_back(out);
  writeFileAtomic(settings.out / ".assetgen-outputs.json", outputs.dump() + "\n");
  writeFileAtomic(settings.out / kStateFile, next.dump(1) + "\n");
  fs::remove_all(settings.tmp, ec);

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("assetgen: %zu entries, %zu made, %zu up to date (%.1f s)\n", entries.size(), todo.size(),
              entries.size() - todo.size(), secs);
  TTF_Quit();
  SDL_Quit();
  return failed ? 1 : 0;
}
