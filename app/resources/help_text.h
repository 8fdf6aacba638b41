#pragma once

namespace tarvel {
// The text of the main dialog's "Help" button: eleven lines, the eighth empty,
// every line after the first starting with one blank, no final line feed.

inline constexpr const char* kHelpText =
    "Simulation of the system described in pp. 69-80\n"
    " of the book 'Chaos' by Hollarby (Viking, 1987)\n"
    " Enter the values for r and x(0) and then click on\n"
    " one of the 'Run' buttons. A new window will pop up\n"
    " with the results of simulation of xnew=r*x*(1-x)\n"
    " If you check the box 'Multiple Runs' there will be\n"
    " three runs on a plot window.\n"
    "\n"
    " If you left click on a point on the graph, a small window\n"
    " pops up with the value of x there.\n"
    " If you right click any place the data are saved in a text file.";

}  // namespace tarvel
