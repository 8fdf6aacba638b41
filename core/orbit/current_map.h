#pragma once
// The one map the orbit diagram, the explorer and the cascade table show,
// chosen in either window: a built-in map, the power map with its typed z, or
// a typed formula. The main dialog always runs the logistic map, so while
// another is chosen nothing is written into it (CurrentMapBlocksDialogText).
//
// A typed z or formula that is wrong gets its message and changes nothing.
// The windows subscribe to changes; each change calls every subscriber once.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "unimodal_map.h"

namespace tarvel {

// The choices in the order the windows list them and M steps through them.
enum class MapChoice { Logistic, Sine, Tent, Power, Ricker, Formula };
inline constexpr int kMapChoiceCount = 6;

// The label of a choice in the windows' lists: "Logistic" ... "Formula…".
const char* MapChoiceLabel(MapChoice choice);

class CurrentMap {
  public:
    CurrentMap() = default;

    const UnimodalMap& Map() const { return m_map; }
    MapChoice Choice() const { return m_choice; }
    bool IsLogistic() const { return m_choice == MapChoice::Logistic; }
    // The power map's z, kept while another map is chosen.
    double PowerExponent() const { return m_z; }
    // The last formula that parsed; empty before the first.
    const std::string& FormulaText() const { return m_formula; }

    // A built-in map, the power map with its current z, or the last formula
    // that parsed (false, nothing changed, when none has yet).
    bool Choose(MapChoice choice);
    // The next choice (`steps` < 0: a previous one), round the list; Formula
    // is skipped until a formula has parsed.
    void Step(int steps);
    // z as typed, from kPowerMapMinExponent to kPowerMapMaxExponent; chooses
    // the power map. The message when it is not such a number, else empty.
    std::string SetPowerExponent(std::string_view text);
    // A formula in x and r; chooses it. The parser's message ("unknown name
    // 'y' at 5") when it is wrong, else empty.
    std::string SetFormula(std::string_view text);

    // Called after every change of the map, until Unsubscribe with the
    // number Subscribe gave.
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int subscription);

  private:
    void Set(MapChoice choice, UnimodalMap map);

    MapChoice m_choice = MapChoice::Logistic;
    UnimodalMap m_map = LogisticMap();
    double m_z = 2;
    std::string m_formula;
    UnimodalMap m_formulaMap = LogisticMap();
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextSubscription = 1;
};

// The one current map of the program's windows, for links that hold none of
// their own.
CurrentMap& SharedCurrentMap();

// What the status line says when a link to the dialog is used while the map
// is not the logistic map.
std::string CurrentMapBlocksDialogText(const UnimodalMap& map);

}  // namespace tarvel
