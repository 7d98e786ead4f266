// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lock_keys.h"

#include <QGuiApplication>
#include <array>

// Xlib defines macros (Bool, Status, None...) that clash with Qt; it comes last.
#include <X11/XKBlib.h>

namespace platform {
namespace {

LockKeyReader& readerSlot() {
    static LockKeyReader reader;
    return reader;
}

std::optional<LockKeys> readFromX11() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) return std::nullopt;
    // By name: which light has which index is the keyboard map's choice. The names'
    // atoms are asked for once per display, not at every refresh.
    constexpr std::array<const char*, 3> kNames{"Caps Lock", "Num Lock", "Scroll Lock"};
    static Display* namedFor = nullptr;
    static std::array<Atom, 3> names{};
    if (namedFor != display) {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            names[i] = XInternAtom(display, kNames[i], True);
        namedFor = display;
    }
    std::array<bool, 3> on{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const Atom name = names[i];
        int lit = 0;
        if (name == 0 || !XkbGetNamedIndicator(display, name, nullptr, &lit, nullptr, nullptr)) {
            return std::nullopt;
        }
        on[i] = lit != 0;
    }
    return LockKeys{on[0], on[1], on[2]};
}

}  // namespace

std::optional<LockKeys> readLockKeys() {
    if (const LockKeyReader& reader = readerSlot()) return reader();
    return readFromX11();
}

LockKeyReader setLockKeyReader(LockKeyReader reader) {
    LockKeyReader previous = std::move(readerSlot());
    readerSlot() = std::move(reader);
    return previous;
}

}  // namespace platform
