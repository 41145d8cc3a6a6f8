#pragma once

#include <QString>
#include <deque>
#include <utility>
#include <vector>

namespace Kestrix::PDF {

// Puts the path first, dropping its older entry and, past the limit, the oldest one.
void PutFirst(std::deque<QString>& paths, const QString& path, size_t limit);
void EraseAll(std::deque<QString>& paths, const QString& path);

// The changes one instance of the program made to the recent list, in order. Each instance
// loads the list once and writes it at its end; doing its own changes again on the list
// stored at that moment keeps what other instances stored meanwhile.
class RecentListEdits {
public:
    void Added(const QString& path) { m_edits.emplace_back(Kind::Add, path); }
    void Removed(const QString& path) { m_edits.emplace_back(Kind::Remove, path); }
    void Cleared() { m_edits.emplace_back(Kind::Clear, QString()); }

    void ApplyTo(std::deque<QString>& paths, size_t limit) const;

private:
    enum class Kind { Add, Remove, Clear };
    std::vector<std::pair<Kind, QString>> m_edits;
};

}  // namespace Kestrix::PDF
