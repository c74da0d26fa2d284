#pragma once

// Which rows of a result a register page shows.
struct PageLayout
{
    int currentPage = 1; // the page shown, 1-based
    int pageCount = 1;
    int pageStart = 0;    // 0-based position of the page's first row in the result
    int rowsOnPage = 0;   // rows read for the page
    int lastPageRows = 0; // resultRows modulo rowsPerPage
    int firstNumber = 1;  // running number of the page's first row
};

// The page arithmetic of the register. A page beyond the end of the result (after a refresh into a smaller result)
// shows the last page instead of an empty one.
PageLayout computePage(int resultRows, int rowsPerPage, int currentPage);
