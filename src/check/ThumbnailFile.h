#pragma once

#include <QString>

#include <functional>
#include <string_view>

namespace CatalogueCheck {

// Why the detail panel would show no GIF picture for the thumbnail name in the folder dirFd (pathOf names
// the same file for Qt); empty when it shows one. The size and the first bytes tell most bad files apart
// without a reader; a file with a GIF header is decoded, its first frame being what the panel shows.
QString ThumbnailProblem(int dirFd, std::string_view name, const std::function<QString()>& pathOf);

} // namespace CatalogueCheck
