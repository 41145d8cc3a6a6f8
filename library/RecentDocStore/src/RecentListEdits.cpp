/*
 * Edits a deque of paths kept newest first, either directly or by replaying recorded edits in
 * their stored order. Replay uses the same helpers as a direct edit.
 */
#include "recentdocstore/RecentListEdits.h"

#include <algorithm>

namespace Kestrix::PDF {

// With a limit of 3, adding c to [a, b, c] gives [c, a, b]; adding d then gives [d, c, a].
void PutFirst(std::deque<QString>& paths, const QString& path, size_t limit) {
    EraseAll(paths, path);
    paths.push_front(path);
    if (paths.size() > limit) paths.pop_back();
}

void EraseAll(std::deque<QString>& paths, const QString& path) {
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

void RecentListEdits::ApplyTo(std::deque<QString>& paths, size_t limit) const {
    for (const auto& [kind, path] : m_edits) {
        switch (kind) {
            case Kind::Add:
                PutFirst(paths, path, limit);
                break;
            case Kind::Remove:
                EraseAll(paths, path);
                break;
            case Kind::Clear:
                paths.clear();
                break;
        }
    }
}

}  // namespace Kestrix::PDF
