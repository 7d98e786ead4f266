#include "tools/cli/edits_input.h"

#include <vector>

#include "files/open_file.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"

namespace edits_input {
namespace {

// Up to kMaxBytes + 1 bytes, so that a longer input shows as too large.
std::vector<unsigned char> readStream(std::istream& in) {
    std::vector<unsigned char> bytes;
    char chunk[65536];
    while (bytes.size() <= kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    return bytes;
}

std::string tooLarge() {
    return std::string(cli_texts::kTooLarge) + " (limit " + std::to_string(kMaxBytes) + " bytes)";
}

}  // namespace

std::string shownName(const std::string& name) {
    return name == cli_texts::kStandardInput ? cli_texts::kStandardInputName
                                             : cli_messages::printable(name);
}

int read(const std::string& name, std::istream& in, DumpJson& document, std::string& reason) {
    std::vector<unsigned char> bytes;
    if (name == cli_texts::kStandardInput) {
        bytes = readStream(in);
        if (bytes.size() > kMaxBytes) {
            reason = tooLarge();
            return cli_exit::kFile;
        }
    } else {
        SaveRead file = readSaveBytes(name, kMaxBytes);
        if (file.status == SaveRead::Status::TooLarge) {
            reason = tooLarge();
            return cli_exit::kFile;
        }
        if (file.status != SaveRead::Status::Ok && file.status != SaveRead::Status::Empty) {
            reason = cli_messages::readFailure(file);
            return cli_exit::kFile;
        }
        bytes = std::move(file.bytes);
    }
    try {
        document = DumpJson::parse(bytes.begin(), bytes.end());
    } catch (const DumpJson::parse_error& e) {
        // The library's text says where: "parse error at line 3, column 7: ...".
        reason = std::string(cli_texts::kNotJson) + ": " + e.what();
        return cli_exit::kUsage;
    }
    return cli_exit::kOk;
}

}  // namespace edits_input
