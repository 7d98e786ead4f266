#include "catalogue/script_text.h"

#include <opencc/opencc.h>

#include "catalogue/app_state.h"

namespace {

// Taken by absolute path: a relative name would find a stray file in the current
// folder first.
constexpr const char* kTraditionalConfig = "/usr/share/opencc/s2tw.json";

// The converter is opened once, at the first traditional text, and shared.
class TraditionalConverter {
  public:
    TraditionalConverter() : converter_(opencc_open(kTraditionalConfig)) {}
    ~TraditionalConverter() {
        if (isOpen()) opencc_close(converter_);
    }
    TraditionalConverter(const TraditionalConverter&) = delete;
    TraditionalConverter& operator=(const TraditionalConverter&) = delete;

    // opencc_open answers (opencc_t)-1, not null, when it fails.
    bool isOpen() const { return converter_ != reinterpret_cast<opencc_t>(-1); }

    // The text unchanged when the converter is missing or fails.
    std::string convert(std::string_view text) const {
        if (!isOpen()) return std::string(text);
        char* converted = opencc_convert_utf8(converter_, text.data(), text.size());
        if (converted == nullptr) return std::string(text);
        std::string result(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

  private:
    opencc_t converter_;
};

}  // namespace

std::string scriptText(const AppState& state, std::string_view text) {
    if (state.textScript == 0 || text.empty()) return std::string(text);
    static const TraditionalConverter converter;
    return converter.convert(text);
}
