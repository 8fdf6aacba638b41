// The current map: choosing a built-in map, typing z or a formula (a wrong
// one changes nothing and calls no one), stepping with M, and the orbit
// diagram's view as the map changes.
#include "current_map.h"

#include <gtest/gtest.h>

#include <string>

#include "orbit_map_domain.h"
#include "orbit_navigator.h"
#include "row_name.h"

namespace tarvel {
namespace {

// A current map that counts the calls its subscribers get.
struct Watched {
    // The callback holds this object's address, so a Watched must stay where it was built: a
    // copy's subscriber would still count into the first object. Subscribing in the constructor
    // body means that both members are ready before a call can come.
    Watched() {
        current.Subscribe([this] { ++changes; });
    }
    CurrentMap current;
    int changes = 0;
};

TEST(CurrentMap, EachChoiceGivesItsMap) {
    Watched watched;
    const struct {
        MapChoice choice;
        MapKind kind;
    } rows[] = {{MapChoice::Sine, MapKind::Sine},
                {MapChoice::Tent, MapKind::Tent},
                {MapChoice::Power, MapKind::Power},
                {MapChoice::Ricker, MapKind::Ricker},
                {MapChoice::Logistic, MapKind::Logistic}};
    // Each row differs from the choice before it, so the five choices make exactly five calls. The
    // logistic row comes last because the checks after the loop need that map to be current.
    for (const auto& row : rows) {
        EXPECT_TRUE(watched.current.Choose(row.choice));
        EXPECT_EQ(watched.current.Map().Kind(), row.kind);
        EXPECT_EQ(watched.current.Choice(), row.choice);
    }
    EXPECT_EQ(watched.changes, 5);
    EXPECT_TRUE(watched.current.IsLogistic());
    // No formula has parsed yet: nothing to choose.
    EXPECT_FALSE(watched.current.Choose(MapChoice::Formula));
    // A refused choice must leave the map alone and also stay silent, so the count is still 5.
    EXPECT_EQ(watched.current.Map().Kind(), MapKind::Logistic);
    EXPECT_EQ(watched.changes, 5);
}

struct ExponentRow {
    const char* name;
    const char* text;
    // 0 can mark a refusal because it lies outside the accepted range of 1.1 to 12.
    double z;  // 0: refused
};

class PowerExponentTest : public testing::TestWithParam<ExponentRow> {};

TEST_P(PowerExponentTest, TypedZFromOnePointOneToTwelve) {
    const ExponentRow& row = GetParam();
    Watched watched;
    // Starting from the sine map makes both outcomes visible: a refusal leaves Sine, an accepted z
    // gives Power. This choice is itself the first counted change, hence 1 call after a refusal
    // and 2 after a success.
    watched.current.Choose(MapChoice::Sine);
    const std::string message = watched.current.SetPowerExponent(row.text);
    if (row.z == 0) {
        EXPECT_EQ(message, "z must be a number from 1.1 to 12");
        EXPECT_EQ(watched.current.Map().Kind(), MapKind::Sine) << "nothing changed";
        // 2 is the exponent held before any text has been accepted.
        EXPECT_EQ(watched.current.PowerExponent(), 2);
        EXPECT_EQ(watched.changes, 1);
    } else {
        EXPECT_EQ(message, "");
        EXPECT_EQ(watched.current.Map().Kind(), MapKind::Power);
        // The comparison is exact, so typed "1.1" must become the same double as the literal 1.1,
        // not a near neighbour.
        EXPECT_EQ(watched.current.Map().Exponent(), row.z);
        EXPECT_EQ(watched.changes, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PowerExponentTest,
    testing::Values(ExponentRow{"quartic", "4", 4}, ExponentRow{"lowest", "1.1", 1.1},
                    ExponentRow{"highest, spaces around", " 12 ", 12},
                    ExponentRow{"just below", "1.0999", 0}, ExponentRow{"above", "12.5", 0},
                    ExponentRow{"empty", "", 0}, ExponentRow{"word", "four", 0},
                    ExponentRow{"trailing letters", "4x", 0}, ExponentRow{"nan", "nan", 0},
                    ExponentRow{"infinity", "inf", 0}, ExponentRow{"huge", "1e400", 0}));

TEST(CurrentMap, AFormulaThatParsesIsChosenAndAWrongOneChangesNothing) {
    Watched watched;
    EXPECT_EQ(watched.current.SetFormula("r*sin(pi*x)"), "");
    EXPECT_EQ(watched.current.Choice(), MapChoice::Formula);
    EXPECT_EQ(watched.current.Map().Name(), "r*sin(pi*x)");
    EXPECT_EQ(watched.changes, 1);

    // Positions count from 1: in "r*y" the y is the third character.
    EXPECT_EQ(watched.current.SetFormula("r*y"), "unknown name 'y' at 3");
    EXPECT_EQ(watched.current.Map().Name(), "r*sin(pi*x)");
    EXPECT_EQ(watched.current.FormulaText(), "r*sin(pi*x)");
    EXPECT_EQ(watched.changes, 1);

    // Chosen again after another map, the formula is the last that parsed.
    watched.current.Choose(MapChoice::Tent);
    EXPECT_TRUE(watched.current.Choose(MapChoice::Formula));
    EXPECT_EQ(watched.current.Map().Name(), "r*sin(pi*x)");
}

TEST(CurrentMap, StepGoesRoundTheListAndSkipsAMissingFormula) {
    CurrentMap current;
    // The first step back wraps from the logistic map at the start of the list to its end. With no
    // formula that end is Ricker; once one has parsed, the same step from the logistic map gives
    // Formula, as the last check shows.
    current.Step(-1);
    EXPECT_EQ(current.Choice(), MapChoice::Ricker) << "before the first formula";
    current.Step(1);
    EXPECT_EQ(current.Choice(), MapChoice::Logistic);
    current.Step(2);
    EXPECT_EQ(current.Choice(), MapChoice::Tent);
    // ASSERT, because the steps below mean something else if there is no formula to land on.
    ASSERT_EQ(current.SetFormula("r*x*exp(-x)"), "");
    current.Step(1);
    EXPECT_EQ(current.Choice(), MapChoice::Logistic) << "round from the formula";
    current.Step(-1);
    EXPECT_EQ(current.Choice(), MapChoice::Formula);
}

TEST(CurrentMap, TheDialogLinkSaysWhichMapIsShown) {
    EXPECT_EQ(CurrentMapBlocksDialogText(SineMap()),
              "The dialog runs the logistic map: nothing written into it (this window shows "
              "the sine map)");
}

TEST(NavigatorDomain, TheViewStaysWhereTheRangesAreTheSameElseTheWholeRange) {
    OrbitNavigator navigator;
    navigator.Resize(600, 400);
    const OrbitView sine = OrbitMapDomain(SineMap());
    EXPECT_TRUE(navigator.SetDomain(sine));
    EXPECT_EQ(navigator.View(), sine) << "the sine map's whole range";
    // The rectangle is in pixels of the 600 by 400 size given above: a strip 60 wide over the full
    // height. The later checks that a zoom and its history survive need this one to succeed.
    ASSERT_TRUE(navigator.ZoomToRectangle(480, 0, 540, 400));
    const OrbitView zoomed = navigator.View();
    EXPECT_GE(zoomed.rMin, sine.rMin);
    EXPECT_LE(zoomed.rMax, sine.rMax);

    // The power map shares the sine map's ranges: the zoom and its history stay.
    EXPECT_FALSE(navigator.SetDomain(OrbitMapDomain(PowerMap(4))));
    EXPECT_EQ(navigator.View(), zoomed);
    EXPECT_TRUE(navigator.CanGoBack());

    // The Ricker map's x reaches above 1: its whole range, pans inside it.
    const OrbitView ricker = OrbitMapDomain(RickerMap());
    ASSERT_GT(ricker.xMax, 1);
    EXPECT_TRUE(navigator.SetDomain(ricker));
    EXPECT_EQ(navigator.View(), ricker);
    // Views kept from the old domain would not fit the new ranges, so a change of domain drops the
    // history with the zoom.
    EXPECT_FALSE(navigator.CanGoBack());
    ASSERT_TRUE(navigator.ZoomToRectangle(100, 0, 200, 100));
    EXPECT_GT(navigator.View().xMax, 1) << "a zoom above x = 1";
    // The zoomed rectangle began at pixel 0, the top edge, so moving 50 pixels further up has
    // nowhere to go and the view must stop at the domain's limit.
    navigator.Pan(0, 50);
    EXPECT_EQ(navigator.View().xMax, ricker.xMax) << "panned up to the domain's top";

    // Back to the logistic map: today's default view.
    EXPECT_TRUE(navigator.SetDomain(std::nullopt));
    // A navigator of the same size that was never given a domain serves as the reference. Home is
    // checked too, since it could still lead to the Ricker range after the view itself was right.
    OrbitNavigator logistic;
    logistic.Resize(600, 400);
    EXPECT_EQ(navigator.View(), logistic.View());
    navigator.Home();
    EXPECT_EQ(navigator.View(), logistic.View());
}

}  // namespace
}  // namespace tarvel
