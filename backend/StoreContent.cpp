// The content entries of stored entities, with the interval in which each
// was present (see Store.h).
#include "Store.h"

namespace ykbackend {

std::vector<StoredContent> loadContent(Session& s, std::int64_t ekey, std::int64_t refTime, int type)
{
    std::vector<StoredContent> out;
    Stmt stmt = s.prepare(
        "SELECT type, text FROM content WHERE ekey=?1 AND (?2=0 OR type=?2) "
        "AND ((?3<=0 AND removed IS NULL) OR (?3>0 AND added<=?3 AND (removed IS NULL OR removed>?3))) "
        "ORDER BY rowid");
    stmt.bind(1, ekey).bind(2, type).bind(3, refTime);
    while (stmt.step()) out.push_back(StoredContent{stmt.u64(0), stmt.text(1)});
    return out;
}

int writeContent(Session& s, std::int64_t ekey, int type, const std::vector<const std::string*>& adds,
                 const std::vector<const std::string*>& removes, bool replaceAll)
{
    const std::int64_t now = nowSeconds();
    int changed = 0;
    // An entry added and removed within the same second was never present
    // as of any whole second: it is dropped instead of kept.
    if (replaceAll) {
        Stmt stmt = s.prepare("UPDATE content SET removed=?3 WHERE ekey=?1 AND type=?2 AND removed IS NULL AND added<?3");
        stmt.bind(1, ekey).bind(2, type).bind(3, now).run();
        changed += s.changes();
        Stmt drop = s.prepare("DELETE FROM content WHERE ekey=?1 AND type=?2 AND removed IS NULL AND added>=?3");
        drop.bind(1, ekey).bind(2, type).bind(3, now).run();
        changed += s.changes();
    }
    // Each text is looked up once; its present entry is then kept as
    // history or dropped by its row id.
    std::vector<std::int64_t> keep, drop;
    for (const std::string* text : removes) {
        Stmt find = s.prepare(
            "SELECT rowid, added FROM content WHERE ekey=?1 AND type=?2 AND text=?3 AND removed IS NULL");
        find.bind(1, ekey).bind(2, type).bind(3, *text);
        keep.clear();
        drop.clear();
        while (find.step()) (find.i64(1) < now ? keep : drop).push_back(find.i64(0));
        for (std::int64_t row : keep) {
            Stmt stmt = s.prepare("UPDATE content SET removed=?2 WHERE rowid=?1");
            stmt.bind(1, row).bind(2, now).run();
            changed += s.changes();
        }
        for (std::int64_t row : drop) {
            Stmt stmt = s.prepare("DELETE FROM content WHERE rowid=?1");
            stmt.bind(1, row).run();
            changed += s.changes();
        }
    }
    for (const std::string* text : adds) {
        {
            Stmt present = s.prepare("SELECT 1 FROM content WHERE ekey=?1 AND type=?2 AND text=?3 AND removed IS NULL");
            if (present.bind(1, ekey).bind(2, type).bind(3, *text).step()) continue;
        }
        Stmt stmt = s.prepare("INSERT INTO content (ekey, type, text, added) VALUES (?1, ?2, ?3, ?4)");
        stmt.bind(1, ekey).bind(2, type).bind(3, *text).bind(4, now).run();
        ++changed;
    }
    return changed;
}

}  // namespace ykbackend
