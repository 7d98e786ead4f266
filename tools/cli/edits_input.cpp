// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/edits_input.h"

#include <functional>
#include <vector>

#include "files/open_file.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/edits_json.h"

namespace edits_input {
namespace {

// Up to kMaxBytes + 1 bytes, so that a longer input shows as too large.
std::vector<unsigned char> readStream(std::istream& in) {
    // Filled in 64 KiB chunks; a short last chunk still has a nonzero gcount and is kept, and the
    // read after it returns 0 and ends the loop.
    std::vector<unsigned char> bytes;
    char chunk[65536];
    // The loop goes on only while at most kMaxBytes are held. Input of exactly kMaxBytes (4096
    // full chunks) tries one more read, gets 0 and is accepted; any further byte pushes the size
    // past the limit, which the caller reports.
    while (bytes.size() <= kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    return bytes;
}

// The limit is shown in bytes, as in "(limit 268435456 bytes)".
std::string tooLarge() {
    return std::string(cli_texts::kTooLarge) + " (limit " + std::to_string(kMaxBytes) + " bytes)";
}

// Where the parser is, followed through its events, so that a value it cannot
// hold (a number beyond a double, "1e999") is named by its JSON path.
class PathTracker {
  public:
    // The parser's callback. It always answers true, so no value is dropped from the result; it
    // only follows where the parser is.
    bool operator()(int, DumpJson::parse_event_t event, DumpJson& parsed) {
        using Event = DumpJson::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // An object or array inside an array counts as that array's next element before
                // its own frame is pushed, so the outer frame's count already includes it.
                startValue();
                frames_.push_back({event == Event::array_start, 0, {}});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Event::key:
                // On a key event, parsed holds the key's text; it names the member whose value
                // comes next.
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case Event::value:
                // A scalar inside an array is counted as its next element.
                startValue();
                break;
        }
        return true;
    }

    // The path of the value being read.
    std::string path() const {
        // Objects add their last key and arrays an index. A frame with no key yet, or with the key
        // "", adds nothing.
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (!frame.array) {
                if (!frame.key.empty()) path = EditsJson::member(path, frame.key.c_str());
            } else {
                const bool innermost = i + 1 == frames_.size();
                // An outer array has already counted the element that holds the rest of the path,
                // so its index is count - 1. The innermost array's count is taken as it stands,
                // because the number that fails has not yet been counted. Example: [[1, 1e999]]
                // gives outer count 1 and inner count 1, so the path ends in [0][1].
                path = EditsJson::element(path, innermost ? frame.count : frame.count - 1);
            }
        }
        return path;
    }

  private:
    struct Frame {
        bool array;
        std::size_t count;  // elements begun (arrays)
        std::string key;    // the last key (objects)
    };
    void startValue() {
        // Only arrays count elements; object frames are named by their key.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }
    std::vector<Frame> frames_;
};

}  // namespace

// Standard input is shown by its fixed name; any other name goes through printable before it
// appears in a message.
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
        // The read stops at kMaxBytes, so a huge file is refused as too large without being held
        // whole.
        SaveRead file = readSaveBytes(name, kMaxBytes);
        if (file.status == SaveRead::Status::TooLarge) {
            reason = tooLarge();
            return cli_exit::kFile;
        }
        // An empty file is let through as well, so its verdict comes from the parser like any
        // other input.
        if (file.status != SaveRead::Status::Ok && file.status != SaveRead::Status::Empty) {
            reason = cli_messages::readFailure(file);
            return cli_exit::kFile;
        }
        bytes = std::move(file.bytes);
    }
    PathTracker tracker;
    try {
        // The tracker is passed by reference so the callback moves this tracker, not a copy, and
        // path() read in the catch below sees where parsing stopped.
        document = DumpJson::parse(bytes.begin(), bytes.end(), std::ref(tracker));
    } catch (const DumpJson::parse_error& e) {
        // The library's text says where: "parse error at line 3, column 7: ...".
        reason = std::string(cli_texts::kNotJson) + ": " + e.what();
        // A document that is not JSON is a usage failure, not a file failure.
        return cli_exit::kUsage;
    } catch (const DumpJson::out_of_range&) {
        // A number too large at the top level has an empty path, so the message gets no "path: "
        // prefix; otherwise it reads like "goods[3].quantity: ...".
        const std::string path = tracker.path();
        reason = (path.empty() ? std::string() : path + ": ") + cli_texts::kNumberTooLarge;
        return cli_exit::kUsage;
    }
    return cli_exit::kOk;
}

}  // namespace edits_input
