// The sizes and colours of the diagram pictures, in page units.
#pragma once

#include <cstddef>

#include "plot/scene.h"

namespace corvane::plot {

constexpr double kSceneMargin = 110.0;  // room for supports, arrows and labels around the model
constexpr double kMinWidth = 880.0;     // so that the legend fits
constexpr double kOrdinateOfSize = 0.2;      // the largest ordinate, of the model's size
constexpr double kOrdinateOfMember = 0.45;   // … and at most this much of the median member
constexpr double kOrdinateOfBar = 0.15;      // … of a truss's median bar, whose N is a band
constexpr double kDeformedOfSize = 0.06;     // the largest displacement drawn, of the size
constexpr double kLoadDepth = 26.0;          // the largest distributed load, in page units
constexpr double kArrow = 40.0;              // length of a force arrow
constexpr double kSupport = 15.0;            // height of a support symbol
constexpr double kLabelHeight = 11.0;        // font size of the labels
constexpr std::size_t kMaxLabels = 48;       // labels of one diagram at most
constexpr std::size_t kPointsPerPath = 4000; // merged paths are cut into pieces of this size
constexpr double kSimplify = 0.01;           // page units a dropped point may stray

constexpr const char* kMemberColour = "#1a1a1a";
constexpr const char* kLoadColour = "#1f5fa8";
constexpr const char* kLightLoadColour = "#8fb0d6";  // the loads of a diagram picture
constexpr const char* kLightLoadLabel = "#5f86b8";
constexpr const char* kReactionColour = "#1e7b3c";
constexpr const char* kDeformedColour = "#c0392b";
constexpr const char* kSupportColour = "#404040";
// Fill and outline of N, V, M.
constexpr const char* kFill[3] = {"#f5d0a9", "#e3d3ee", "#c6d4ee"};
constexpr const char* kLine[3] = {"#b9652b", "#7a3e9d", "#2f5597"};
// N in two colours: tension and compression (the latter N's own).
constexpr const char* kTensionFill = "#a8dcd1";
constexpr const char* kTensionLine = "#137a63";
constexpr const char* kCompressionFill = "#f5d0a9";
constexpr const char* kCompressionLine = "#b9652b";

/// The position of a diagram in the arrays of three (N, V, M).
inline int index(Diagram d) { return static_cast<int>(d); }

}  // namespace corvane::plot
