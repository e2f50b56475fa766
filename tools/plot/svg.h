// The SVG picture of a run: the undeformed frame light, the deformed one strong, the node
// numbers, the model's box and a caption.
#pragma once

#include <string>

#include "plot/cg_file.h"
#include "plot/scale.h"

namespace corvane::plot {

/// What one picture shows; either wire frame may be absent (nullptr), not both.
struct Picture {
  const Wireframe* initial = nullptr;
  const Wireframe* deformed = nullptr;
  int nodes = 0;  // vertices 1 … nodes of the wire frame that is labelled are nodes
  Scale scale;
};

/// The page size: the drawing fits into kMaxWidth × kMaxHeight units with equal scales on
/// both axes, framed by kMargin on every side and the caption band below.
inline constexpr double kMaxWidth = 960.0;
inline constexpr double kMaxHeight = 720.0;
inline constexpr double kMargin = 40.0;

/// The SVG document of a picture, lines ending with LF.
std::string svg_document(const Picture& picture);

}  // namespace corvane::plot
