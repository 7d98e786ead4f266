#pragma once

#include <functional>
#include <span>

class SaveFile;

// A rule of the basic page run as the page runs it: on a copy of the header,
// after which every word it changed goes back through SaveFile::setHeaderInt.
// false when the header refused a word (the rules never touch the table
// directory, so only a damaged header refuses).
bool editHeaderCopy(SaveFile& save, const std::function<void(std::span<unsigned char>)>& rule);
