#pragma once
// The record of one run, as held by a plot window.

#include <string>

namespace tarvel {

constexpr int MAX_POINTS = 500;  // capacity of each series

// Output formats.
constexpr int FORMAT_WAVE = 0;
constexpr int FORMAT_VALUES = 1;
constexpr int FORMAT_PLANE = 2;

struct RunRecord {
    double m_dX[MAX_POINTS] = {};       // main run x(0), x(1), ...
    double m_dXPlus[MAX_POINTS] = {};   // run started 0.001 above x(0)
    double m_dXMinus[MAX_POINTS] = {};  // run started 0.001 below x(0)
    int m_nPoints = 0;                  // values held in each series
    int m_nFormat = FORMAT_WAVE;
    double m_dR = 0.0;        // r as the run received it, before any adjustment
    int m_bMultipleRuns = 0;  // 1: all three series are held
    int m_bSlowMotion = 0;    // 1: slow animation of the plane plot
    int m_bMidline = 0;       // 1: the wave plot draws a line at mid-height
    int m_nHorzStep = 0;      // pixels between successive points of the wave plot
    std::string m_strTitle;   // window caption and first line of the points export
};

}  // namespace tarvel
