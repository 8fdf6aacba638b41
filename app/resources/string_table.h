#pragma once
// The program's string table.

#include <string_view>

#include "resource.h"

namespace tarvel {

struct StringResource {
    int id;
    std::string_view text;
};

inline constexpr StringResource kStringTable[] = {
    {IDS_ABOUTBOX, "&About tarvel..."},
};

// The string `id`; empty when the table has none, as loading a missing string
// gives.
constexpr std::string_view LoadResourceString(int id) {
    for (const StringResource& entry : kStringTable) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}

}  // namespace tarvel
