#include "PageTreeCount.h"

#include <algorithm>
#include <vector>

namespace Kestrix::PDF::Pdfium {

namespace {

bool PageReachable(fz_context* ctx, pdf_document* doc, int index) {
    bool found = false;
    fz_try(ctx) {
        found = pdf_lookup_page_obj(ctx, doc, index) != nullptr;
    }
    fz_catch(ctx) {
        found = false;
    }
    return found;
}

// As MuPDF's lookup tells a node of the tree from a page.
bool IsPageTreeNode(fz_context* ctx, pdf_obj* kid) {
    pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (type) return pdf_name_eq(ctx, type, PDF_NAME(Pages));
    return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx, kid, PDF_NAME(MediaBox));
}

// Deeper than any tree a real file has: a binary tree of 2^31 pages is 31 levels.
constexpr std::size_t kDeepestTree = 64;

// Whether the lookup of page `index` reaches it, told from the counts of the nodes on its way:
// a node that lists exactly as many kids as it counts pages lists the pages themselves, and its
// kids need not be read. The full lookup reads every kid on the way, and with a page the object
// stream it is packed in: as much as opening the file, for a check that finds nothing in nearly
// every file. False where the counts do not tell.
bool CountsReachPage(fz_context* ctx, pdf_obj* node, int index) {
    std::vector<int> way;  // the nodes passed: a tree that leads back to one of them has a cycle
    const auto onTheWay = [&](pdf_obj* object) {
        const int number = pdf_to_num(ctx, object);
        return number > 0 && std::find(way.begin(), way.end(), number) != way.end();
    };
    while (way.size() < kDeepestTree) {
        if (onTheWay(node)) return false;
        way.push_back(pdf_to_num(ctx, node));
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        const int listed = pdf_array_len(ctx, kids);
        if (listed == pdf_dict_get_int(ctx, node, PDF_NAME(Count)))
            return index < listed && !onTheWay(pdf_array_get(ctx, kids, index));
        pdf_obj* next = nullptr;
        for (int i = 0; i < listed && !next; ++i) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            if (!IsPageTreeNode(ctx, kid)) return false;  // a page among nodes: the lookup tells
            const int count = pdf_dict_get_int(ctx, kid, PDF_NAME(Count));
            if (count < 0) return false;
            if (index < count)
                next = kid;
            else
                index -= count;
        }
        if (!next) return false;
        node = next;
    }
    return false;
}

bool LastPageReachable(fz_context* ctx, pdf_document* doc, int claimed) {
    bool reached = false;
    fz_try(ctx) {
        pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
        reached = CountsReachPage(ctx, root, claimed - 1);
    }
    fz_catch(ctx) {
        reached = false;
    }
    return reached || PageReachable(ctx, doc, claimed - 1);
}

}  // namespace

int CountReachablePages(fz_context* ctx, pdf_document* doc, int claimed) {
    if (claimed <= 0 || LastPageReachable(ctx, doc, claimed)) return std::max(claimed, 0);
    // Lookups succeed for a prefix of the indexes, so the real count is found by bisection.
    int reachable = 0;          // pages [0, reachable) are known to load
    int missing = claimed - 1;  // the first index known not to
    while (reachable < missing) {
        const int middle = reachable + (missing - reachable) / 2;
        if (PageReachable(ctx, doc, middle))
            reachable = middle + 1;
        else
            missing = middle;
    }
    return reachable;
}

}  // namespace Kestrix::PDF::Pdfium
