#pragma once
// The support mail: the composer opened on the support address with a body of the device's
// details, optionally marked as rating feedback or a crash report and with one file attached.
// `utility.showEmailPopup` hands over to it.

#include <optional>
#include <string>
#include <utility>

#include "engine/files/Files.hpp"

namespace app {

struct Services;

// A file to attach to the support mail: a name inside a folder, and its MIME type.
struct MailAttachmentSpec {
  engine::Folder baseDir = engine::Folder::Documents;
  std::string filename;
  std::string type;
};
struct EmailOptions {
  bool isRateUsFeedback = false;
  bool isCrashReport = false;
  std::optional<MailAttachmentSpec> attachment;
};

namespace SupportMail {

// Reachability as the body reports it: {wifi, cellular}.
using Connection = std::pair<bool, bool>;

// The body: the device's details (the connection on an Apple device only), the flags, and a line
// that invites the feedback.
std::string body(const Services& services, const EmailOptions& options, Connection connection);
// Opens the composer: the support address as recipient (none, with a console line, when it is not
// set), the attachment when it is a file of its folder (sent without it, with a console line,
// otherwise). False when the composer did not open.
bool compose(Services& services, const EmailOptions& options, Connection connection);

}  // namespace SupportMail
}  // namespace app
