#pragma once
// veltrin-batch --render: the last walk's scene through povray, waited for, into a PNG file.

#include <filesystem>

#include "studio/studio.h"

namespace veltrin {

// Renders into a hidden file beside target and renames it into place, so a failed or stopped
// render leaves no picture behind; a failure carries POV-Ray's own error lines.
Status RenderToFile(Studio& studio, const std::filesystem::path& target);

}  // namespace veltrin
