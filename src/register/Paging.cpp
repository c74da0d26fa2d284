/*
 * Computes which rows of a result a register page shows; for example, 25 rows at 10 per page with
 * page 9 asked clamp to page 3, with pageStart 20, 5 rows and firstNumber 21.
 */
#include "register/Paging.h"

#include <algorithm>

PageLayout computePage(int resultRows, int rowsPerPage, int currentPage)
{
    const int R = std::max(1, rowsPerPage);
    const int N = std::max(0, resultRows);
    PageLayout page;
    page.lastPageRows = N % R;
    // A result smaller than one page keeps the defaults of page 1 of 1.
    if (N < R) {
        page.rowsOnPage = N;
        return page;
    }
    page.pageCount = N % R == 0 ? N / R : N / R + 1;
    page.currentPage = std::clamp(currentPage, 1, page.pageCount);
    page.pageStart = (page.currentPage - 1) * R;
    page.rowsOnPage = (N % R != 0 && page.currentPage == page.pageCount) ? page.lastPageRows : R;
    page.firstNumber = R * (page.currentPage - 1) + 1;
    return page;
}
