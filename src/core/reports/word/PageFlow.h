#pragma once

namespace korvan {

// An estimate of where the body's blocks fall on its pages, as a word processor lays them out:
// lines 1.15 times their size, text that runs on over a page's foot, table rows and pictures that
// move whole to the next page, a landscape section on pages of its own. It gives the page numbers
// the contents list is saved with, so that Word shows them on opening without asking to update
// its fields; a word processor puts its own numbers in whenever it updates the fields (LibreOffice
// on every layout, so its PDF is exact; Word on F9). Good to about a page.
class PageFlow {
public:
    // The text height of the page the blocks are on now, in points.
    void setHeight(double points) { m_height = points > 1 ? points : 1; }
    double height() const { return m_height; }
    int page() const { return m_page; }
    double used() const { return m_used; }

    // The next block starts a new page (unless the page is still empty).
    void breakPage();
    // Text that runs on over the foot of a page.
    void flow(double points);
    // A block that never splits: on the next page when the rest of this one cannot hold it.
    void place(double points);
    // A heading, kept with the lines after it: a new page when the rest of this one cannot hold it
    // and those lines.
    void heading(double points, double following);

private:
    int m_page = 1;
    double m_used = 0;
    double m_height = 1;
};

} // namespace korvan
