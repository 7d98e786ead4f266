// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Simplified to traditional Chinese (Taiwan standard) through OpenCC, UTF-8 in and out.
class TraditionalText {
  public:
    TraditionalText();
    ~TraditionalText();
    TraditionalText(const TraditionalText&) = delete;
    TraditionalText& operator=(const TraditionalText&) = delete;

    bool ready() const { return ready_; }
    // False when OpenCC fails on the text.
    bool convert(std::string_view utf8, std::string& out) const;

  private:
    void* handle_ = nullptr;
    bool ready_ = false;
};
