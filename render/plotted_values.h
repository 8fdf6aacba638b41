#pragma once
// The values a plot window shows, as tab-separated text a spreadsheet takes
// (copied beside the figure's picture): a header row, then one row per step
// with the step and every run's value in the program's locale-free "%.15g".
//
//   n	x(n)	x(n), x(0)+0.001	x(n), x(0)-0.001     with multiple runs
//   n	x(n)                                         one run
//   n	value                                        an imported series
//
// Every line ends with "\n". NaN reads "nan" (whatever its sign), infinities
// "inf" and "-inf". A count outside 0 … MAX_POINTS is taken to its limit.

#include <string>

#include "run_record.h"

namespace tarvel {

std::string PlottedValuesText(const RunRecord& record, bool importedSeries);

}  // namespace tarvel
