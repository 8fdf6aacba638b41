/*
 * Holds the chosen map and tells the subscribers when it is set. Choose, SetPowerExponent and
 * SetFormula all end in Set, which stores the choice and the map before calling any listener, so
 * listeners read the new state. Wrong input returns before anything is stored. The z and the
 * parsed formula are kept apart from the current map, so they outlast a switch to another one.
 */
#include "current_map.h"

#include <cmath>
#include <system_error>
#include <utility>

#include "map_parser.h"
#include "std_compat.h"

namespace tarvel {

const char* MapChoiceLabel(MapChoice choice) {
    switch (choice) {
        case MapChoice::Logistic:
            return "Logistic";
        case MapChoice::Sine:
            return "Sine";
        case MapChoice::Tent:
            return "Tent";
        case MapChoice::Power:
            return "Power";
        case MapChoice::Ricker:
            return "Ricker";
        case MapChoice::Formula:
            break;
    }
    return "Formula\u2026";
}

bool CurrentMap::Choose(MapChoice choice) {
    switch (choice) {
        case MapChoice::Logistic:
            Set(choice, LogisticMap());
            return true;
        case MapChoice::Sine:
            Set(choice, SineMap());
            return true;
        case MapChoice::Tent:
            Set(choice, TentMap());
            return true;
        case MapChoice::Power:
            Set(choice, PowerMap(m_z));
            return true;
        case MapChoice::Ricker:
            Set(choice, RickerMap());
            return true;
        case MapChoice::Formula:
            break;
    }
    if (m_formula.empty()) {
        return false;
    }
    // Passes a copy, so the stored formula map is still there for the next time it is chosen.
    Set(choice, m_formulaMap);
    return true;
}

void CurrentMap::Step(int steps) {
    // Formula is the last choice, so leaving it out just shortens the cycle by one.
    const int choices = m_formula.empty() ? kMapChoiceCount - 1 : kMapChoiceCount;
    const int at = static_cast<int>(m_choice);
    // The inner remainder keeps a large `steps` from overflowing the sum, and adding `choices`
    // keeps a negative one from giving a negative index. From Logistic (0) with 5 choices, -1
    // gives (0 - 1 + 5) % 5 = 4, Ricker.
    const int next = ((at + steps % choices) + choices) % choices;
    Choose(static_cast<MapChoice>(next));
}

std::string CurrentMap::SetPowerExponent(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    double z = 0;
    // Parsing stops at the first character that does not belong to the number, so `end` must reach
    // the end of the text, or "2x" would pass as 2.
    const auto [end, error] = compat::from_chars(text.data(), text.data() + text.size(), z);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(z) || z < kPowerMapMinExponent || z > kPowerMapMaxExponent) {
        return "z must be a number from 1.1 to 12";
    }
    m_z = z;
    Set(MapChoice::Power, PowerMap(z));
    return {};
}

std::string CurrentMap::SetFormula(std::string_view text) {
    ParsedMap parsed = ParseMap(text);
    if (!parsed.map) {
        return parsed.error;
    }
    // Text and map are stored together: Choose and Step take a non-empty m_formula as the sign
    // that m_formulaMap holds a parsed formula.
    m_formula = std::string(text);
    m_formulaMap = std::move(*parsed.map);
    Set(MapChoice::Formula, m_formulaMap);
    return {};
}

int CurrentMap::Subscribe(std::function<void()> listener) {
    m_listeners.emplace_back(m_nextSubscription, std::move(listener));
    return m_nextSubscription++;
}

void CurrentMap::Unsubscribe(int subscription) {
    std::erase_if(m_listeners,
                  [subscription](const auto& entry) { return entry.first == subscription; });
}

// Listeners are called even when the same choice is set again, as the map behind it (a new z or
// formula) may differ.
void CurrentMap::Set(MapChoice choice, UnimodalMap map) {
    m_choice = choice;
    m_map = std::move(map);
    // A copy: a listener may subscribe or unsubscribe another.
    const auto listeners = m_listeners;
    for (const auto& entry : listeners) {
        entry.second();
    }
}

CurrentMap& SharedCurrentMap() {
    // Built on the first call; later calls return the same object.
    static CurrentMap current;
    return current;
}

std::string CurrentMapBlocksDialogText(const UnimodalMap& map) {
    return "The dialog runs the logistic map: nothing written into it (this window shows the " +
           map.Name() + " map)";
}

}  // namespace tarvel
