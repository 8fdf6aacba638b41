#pragma once
// What the explorer window asks of the main dialog: the r and x(0) to start
// from, and writing its own back. The window never touches the dialog's
// controls; the dialog does, through its own data exchange.

#include "current_map.h"

namespace tarvel {

struct ExplorerValues {
    double r = 3.8;
    double x0 = 0.9;
};

class ExplorerLink {
  public:
    virtual ~ExplorerLink() = default;

    // The r and x(0) of the dialog's boxes when they pass its checks,
    // otherwise the last ones that did. Shows no message.
    virtual ExplorerValues DialogValues() = 0;
    // Puts r and x(0) into the dialog's boxes; runs nothing, but what follows
    // the dialog's x(0) (the orbit diagram) follows.
    virtual void SetValues(double r, double x0) = 0;

    // The map the window shows, shared by the orbit diagram, the explorer and
    // the cascade table; the dialog runs the logistic map whatever it is.
    virtual CurrentMap& Map() { return SharedCurrentMap(); }
};

}  // namespace tarvel
