// SPDX-License-Identifier: GPL-3.0-or-later
#include <span>
#include <vector>

#include "edit/basic_page_logic.h"
#include "edit/header_words.h"
#include "save/binary_access.h"
#include "save/save_image.h"
#include "save/save_stream.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/param_fields.h"
#include "tools/cli/value_parse.h"

namespace cli_commands {
namespace {

struct Assignment {
    int field = param_fields::kUnknown;  // a value row or kDifficultyField
    std::int32_t value = 0;              // the value, or the difficulty box index
};

// One assignment, or an error line and false.
bool parseSetArgument(const std::string& file, const std::string& text, Assignment& assignment,
                      std::ostream& err) {
    std::string name, value;
    if (cli_parse::parseAssignment(text, name, value) != cli_parse::kParsed) {
        reportError(err, file, "'" + text + "' is not NAME=VALUE");
        return false;
    }
    assignment.field = param_fields::findField(name);
    if (assignment.field == param_fields::kUnknown) {
        reportError(err, file, "unknown field '" + name + "' (see --help for the names)");
        return false;
    }
    if (assignment.field == param_fields::kDifficultyField) {
        int index = 0;
        if (!param_fields::parseDifficulty(value, index)) {
            reportError(err, file,
                        "difficulty '" + value + "' is none of " + param_fields::difficultyList());
            return false;
        }
        assignment.value = index;
        return true;
    }
    const int parsed = cli_parse::parseInt32(value, assignment.value);
    if (parsed == cli_parse::kOutOfRange) {
        reportError(err, file, "value '" + value + "' of " + name + " is outside 32 bits");
        return false;
    }
    if (parsed != cli_parse::kParsed) {
        reportError(err, file, "value '" + value + "' of " + name + " is not a whole number");
        return false;
    }
    return true;
}

}  // namespace

// The header is edited as the window's model edits it (a word of a value row; the
// difficulty rule run on a copy, every word it changed stored), and everything
// after the header passes from the save to the new file through a small buffer.
int set(const CliOptions& options, const CliFiles& files,
        const std::vector<std::string>& assignments, std::ostream& /*out*/, std::ostream& err) {
    CliSession session(options);
    SaveStream stream(session.state().saveTypeSetting, files.save, {},
                      SaveStream::kWriteThroughPieceBytes);
    if (!session.openStreamForEditing(stream, files, err)) return cli_exit::kFile;

    std::vector<Assignment> parsed;
    for (const std::string& text : assignments) {
        Assignment assignment;
        if (!parseSetArgument(files.save, text, assignment, err)) return cli_exit::kUsage;
        parsed.push_back(assignment);
    }

    const BasicPageLogic logic = session.pageLogic(stream);
    const auto offsets = logic.valueOffsets();
    const std::span<unsigned char> header = stream.header();
    const auto store = [&](std::size_t offset, std::int32_t value) {
        if (!SaveImage::wordWritable(header.size(), stream.shifts(), offset)) return false;
        return binary::writeInt32(header, offset, value);
    };
    for (const Assignment& assignment : parsed) {
        bool stored = true;
        if (assignment.field == param_fields::kDifficultyField) {
            std::vector<unsigned char> copy(header.begin(), header.end());
            logic.storeDifficulty(copy, assignment.value);
            stored = header_words::storeChanged(header, copy, store).refused == 0;
        } else {
            stored = store(
                static_cast<std::size_t>(offsets.at(static_cast<std::size_t>(assignment.field))),
                assignment.value);
        }
        // Only a header too short for the word refuses; the save is then not written.
        if (!stored) {
            reportError(err, files.save, "the header has no room for the field");
            return cli_exit::kFile;
        }
    }
    return session.writeStream(stream, files.output, err) ? cli_exit::kOk : cli_exit::kFile;
}

}  // namespace cli_commands
