// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct UConverter;

// A strict UTF-8 to Windows code page converter: a character the code page has no
// code for is an error, never a substitute byte or a best-fit look-alike.
class CodePage {
  public:
    explicit CodePage(const char* icuName);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    bool ready() const { return converter_ != nullptr; }
    const char* name() const { return name_; }

    // True with the encoded bytes in out; false with the offending character (or a
    // note on malformed UTF-8) in problem.
    bool encode(std::string_view utf8, std::string& out, std::string& problem) const;

  private:
    const char* name_;
    UConverter* converter_ = nullptr;
};
