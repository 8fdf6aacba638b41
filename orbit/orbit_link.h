#pragma once
// What the orbit diagram window asks of the main dialog: the x(0) its columns
// start from, and the two things a click does there. The window never touches
// the dialog's controls; the dialog does, through its own data exchange.

#include "current_map.h"

namespace tarvel {

class OrbitDiagramLink {
  public:
    virtual ~OrbitDiagramLink() = default;

    // The x(0) every column starts from, read at each computation.
    virtual double X0() const = 0;
    // Puts r into the dialog's r box; runs nothing.
    virtual void SetR(double r) = 0;
    // Runs the plane plot exactly as its button does.
    virtual void RunPlanePlot() = 0;
    // Shift + mouse move over the diagram: the explorer's r follows; the
    // dialog's boxes stay.
    virtual void SweepR(double /*r*/) {}

    // The map the window shows, shared by the orbit diagram, the explorer and
    // the cascade table; the dialog runs the logistic map whatever it is.
    virtual CurrentMap& Map() { return SharedCurrentMap(); }
};

}  // namespace tarvel
