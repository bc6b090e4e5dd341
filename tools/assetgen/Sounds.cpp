// Sound recipes: spoken lines (espeak-ng), effects from sox's synthesiser, and note sequences
// synthesised here; every one is encoded to MP3 by sox. sox runs in its repeatable mode (-R), so its
// noise and dither are the same on every run and a rebuild writes the same bytes.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/assetgen/Generator.hpp"

// Turns one manifest entry into a finished sound file. makeSound picks the recipe and has it leave
// a WAV under a scratch name; encode then passes that WAV through sox and moves the result to its
// final path. Errors travel as text, and an empty string lets the next step go on. The scratch
// counter is the state that calls share, and it is atomic, so sounds can be made on several
// threads at once.
extern char** environ;

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// Runs a program with an argument list (never through a shell, so manifest text cannot become
// a command); its output goes to a log whose tail is returned on failure.
std::string run(const std::vector<std::string>& args, const fs::path& log) {
  // The pointers lead into args' own strings, so args must stay alive and unchanged until the
  // spawn returns. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must come after descriptor 1 is opened on the log: it makes stderr a copy of it, so error
  // messages land in the same file.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return args[0] + " could not be started (is it installed? scripts/setup installs it)";
  int status = 0;
  // waitpid can return early when a signal interrupts it; asking again makes sure status is filled
  // before it is read.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A program killed by a signal did not exit normally, so it counts as failed too.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  if (text.size() > 400) text = text.substr(text.size() - 400);
  return args[0] + " failed: " + text;
}

// The process id and the counter keep names apart between runs and threads, as in t4242_0.wav and
// then t4242_1.log. This only builds the path; the caller creates the file and the folder must
// exist.
fs::path scratch(const Settings& s, const std::string& ext) {
  static std::atomic<unsigned> counter{0};
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
  std::string name = "t";
  name += std::to_string(getpid());
  name += '_';
  name += std::to_string(counter++);
  name += ext;
  return s.tmp / name;
}

bool writeWav(const fs::path& file, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make the 36.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  // Bytes per second: one channel of 2-byte samples, so 88200.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float v : samples) {
    // Mixed tracks can add up to more than 1, so the value is clamped before scaling; otherwise it
    // could leave the 16-bit range. Full scale becomes 32000, a little under the limit of 32767.
    int16_t s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000));
    out.write(reinterpret_cast<const char*>(&s), 2);
  }
  return static_cast<bool>(out);
}

// "C5", "F#4", "Bb3" -> frequency; 0 for a rest ("R").
double noteFrequency(const std::string& n) {
  if (n.empty() || n[0] == 'R') return 0;
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semis = base[letter - 'A'];
  size_t i = 1;
  if (i < n.size() && n[i] == '#')
    semis++, i++;
  else if (i < n.size() && n[i] == 'b')
    semis--, i++;
  // Without digits the octave is 4. "Bb3" gives 11 - 1 = 10 semitones, then (3 + 1) * 12 + 10 =
  // 58, which is 11 below A4 (69), so about 233.1 Hz.
  int octave = i < n.size() ? std::atoi(n.c_str() + i) : 4;
  int midi = (octave + 1) * 12 + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One sample of a waveform: phase counts cycles, so whole numbers are the same point of the wave,
// and t is seconds since the note began. An unknown kind falls through to a plain sine.
float wave(const std::string& kind, double phase, double t) {
  double s = std::sin(2 * kPi * phase);
  // tanh flattens the sine's peaks into a square with rounded edges, at 0.6 of full level.
  if (kind == "square") return static_cast<float>(std::tanh(4 * s) * 0.6);
  if (kind == "triangle") return static_cast<float>(2 / kPi * std::asin(s));
  // The overtone at 2.76 times the pitch is not a whole multiple, which sounds metallic. It dies
  // away faster than the note: after 0.5 s it is down to about 5%.
  if (kind == "bell")
    return static_cast<float>(0.7 * s + 0.3 * std::sin(2 * kPi * phase * 2.76) * std::exp(-6 * t));
  if (kind == "pluck") return static_cast<float>(0.8 * s + 0.2 * std::sin(4 * kPi * phase));
  return static_cast<float>(s);
}

// Tracks of notes written "C5:1 E5:0.5 R:1 C4+E4+G4:2" (beats), mixed together.
std::vector<float> synthTones(const json& spec) {
  double bpm = spec.value("bpm", 120.0);
  double beat = 60.0 / bpm;
  double total = 0;
  struct Note {
    std::vector<double> freqs;
    double start, len;
  };
  struct Track {
    std::string wave;
    float volume;
    double decay;
    std::vector<Note> notes;
  };
  std::vector<Track> tracks;
  for (const auto& t : spec.value("tracks", json::array())) {
    Track tr{t.value("wave", "sine"), t.value("volume", 0.5f), t.value("decay", 3.0), {}};
    std::istringstream in(t.value("notes", ""));
    std::string tok;
    double at = 0;
    while (in >> tok) {
      // A token without a colon lasts one beat, and substr with npos then takes the whole token as
      // names. At 120 bpm a beat is 0.5 s, so "C4+E4+G4:2" is a chord of 1 s.
      auto colon = tok.find(':');
      double beats = colon == std::string::npos ? 1.0 : std::atof(tok.c_str() + colon + 1);
      std::string names = tok.substr(0, colon);
      Note n{{}, at, beats * beat};
      std::istringstream parts(names);
      std::string part;
      while (std::getline(parts, part, '+'))
        if (double f = noteFrequency(part); f > 0) n.freqs.push_back(f);
      // Rests and unreadable names leave no frequency and are not stored, yet the time below still
      // advances. This also keeps the chord size that the mixer divides by above zero.
      if (!n.freqs.empty()) tr.notes.push_back(n);
      at += beats * beat;
    }
    // Tracks start together, so the longest one sets the length.
    total = std::max(total, at);
    tracks.push_back(std::move(tr));
  }
  total += spec.value("tail", 0.0);
  std::vector<float> out(static_cast<size_t>(total * kRate) + 1, 0.0f);
  for (const auto& tr : tracks) {
    for (const auto& n : tr.notes) {
      size_t s0 = static_cast<size_t>(n.start * kRate);
      size_t len = static_cast<size_t>((n.len + spec.value("ring", 0.0)) * kRate);
      // Samples past the end of the buffer are dropped, so the last note's "ring" is heard in full
      // only if "tail" is at least as long.
      for (size_t i = 0; i < len && s0 + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The 8 ms rise avoids a click at the start, and the decay then fades the note
        // exponentially.
        double env = std::min(1.0, t / 0.008) * std::exp(-tr.decay * t);
        double rel = n.len + spec.value("ring", 0.0) - t;
        // The last 30 ms run down to zero, so a note that is still loud does not end in a click.
        if (rel < 0.03) env *= std::max(0.0, rel / 0.03);
        float v = 0;
        for (double f : n.freqs) v += wave(tr.wave, f * t, t);
        // Dividing by the square root of the chord size keeps chords near the loudness of single
        // notes: three notes are scaled by about 0.58.
        out[s0 + i] +=
            static_cast<float>(v / std::sqrt(static_cast<double>(n.freqs.size())) * env * tr.volume);
      }
    }
  }
  return out;
}

// MP3s are 44.1 kHz at 128 kbit/s unless the entry names its own "rate" and "bitrate".
std::string encode(const fs::path& wav, const fs::path& file, const std::vector<std::string>& effects,
                   const json& spec, const Settings& s) {
  fs::path tmp = file;
  tmp += ".part";
  // The ".part" name tells sox nothing about the format, so -t names it in both branches.
  std::vector<std::string> args{"sox", "-R", wav.string()};
  if (file.extension() == ".caf")
    args.insert(args.end(), {"-t", "caf", tmp.string()});
  else
    args.insert(args.end(), {"-t", "mp3", "-C", std::to_string(spec.value("bitrate", 128)), tmp.string()});
  args.insert(args.end(), effects.begin(), effects.end());
  // These follow the entry's own effects, so resampling and levelling to a peak of -1 dB act on
  // the final sound.
  for (const std::string& e : {std::string("rate"), std::to_string(spec.value("rate", 44100)),
                               std::string("norm"), std::string("-1")})
    args.push_back(e);
  std::string err = run(args, scratch(s, ".log"));
  std::error_code ec;
  // The rename happens only after sox succeeded, so a failed run does not replace an earlier file
  // with a partial one.
  if (err.empty()) fs::rename(tmp, file, ec);
  if (!err.empty() || ec) fs::remove(tmp, ec);
  return err.empty() && ec ? "cannot rename " + tmp.string() : err;
}

// Lets a manifest write arguments as numbers: 0.5 becomes "0.5". Anything but an array gives an
// empty list.
std::vector<std::string> strings(const json& j) {
  std::vector<std::string> out;
  if (j.is_array())
    for (const auto& v : j) out.push_back(v.is_string() ? v.get<std::string>() : v.dump());
  return out;
}

}  // namespace

std::string makeSound(const json& spec, const fs::path& file, const Settings& s) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::create_directories(s.tmp, ec);
  std::string recipe = spec.value("recipe", "");
  fs::path wav = scratch(s, ".wav");
  std::string err;
  std::vector<std::string> effects = strings(spec.value("effects", json::array()));
  if (recipe == "voice") {
    json v = s.voice;
    // The entry's keys overwrite the shared voice settings, so an entry can change its speed and
    // keep the common voice and pitch.
    for (auto& [k, val] : spec.items()) v[k] = val;
    // The text goes through a file, never the command line.
    fs::path txt = scratch(s, ".txt");
    {
      // The inner block closes the stream, so the text is flushed to disk before espeak-ng reads
      // it.
      std::ofstream t(txt);
      t << spec.value("text", "");
    }
    err = run({"espeak-ng", "-v", v.value("voice", "en-gb+f3"), "-s", std::to_string(v.value("speed", 140)),
               "-p", std::to_string(v.value("pitch", 55)), "-w", wav.string(), "-f", txt.string()},
              scratch(s, ".log"));
    fs::remove(txt, ec);
  } else if (recipe == "synth") {
    // With -n sox has no input file; the sound comes from the entry's "sox" arguments, which must
    // follow the output name to be taken as effects.
    std::vector<std::string> args{"sox", "-R", "-n", "-r", std::to_string(kRate),
                                  "-c",  "1",  "-b", "16", wav.string()};
    for (auto& a : strings(spec.value("sox", json::array()))) args.push_back(a);
    err = run(args, scratch(s, ".log"));
  } else if (recipe == "tones") {
    if (!writeWav(wav, synthTones(spec))) err = "cannot write " + wav.string();
  } else {
    err = "unknown sound recipe '" + recipe + "'";
  }
  if (err.empty()) err = encode(wav, file, effects, spec, s);
  // Runs on failure as well; removing a WAV that was never written is not an error.
  fs::remove(wav, ec);
  return err;
}

}  // namespace assetgen
