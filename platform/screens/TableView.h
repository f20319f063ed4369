/*
 * Declares a scrolling table, its cells and header or footer views, and the two interfaces through
 * which a caller supplies rows and steers behaviour. The table keeps a measured copy of the
 * layout, one Section record per section, and geometry questions and tiling work in terms of that
 * copy. Tiling asks the data source for a cell for each row that comes into view and files it in
 * m_visible under its IndexPath. Row changes are described as Update records, which can be
 * collected in a batch before they are applied and animated. TableView and TableViewCell are
 * friends of each other, since selection, separators and swiping need private members on both
 * sides.
 */
#pragma once
// A table of rows in sections on the scroll view, plain or grouped. Only the
// rows in view have cells; a cell that scrolls out goes into a reuse queue
// under its identifier, and the data source takes it back with
// dequeueReusableCell(). Rows are inserted, deleted and reloaded with a short
// animation, in batches between beginUpdates() and endUpdates(); the data
// source must already give the new counts when the call is made.

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/screens/ScrollView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

class Button;
class TableView;

struct IndexPath {
    // Declaration order matters here: the defaulted comparisons go through the members in this
    // order, so section is compared before row and {0, 9} sorts before {1, 0}. Swapping the two
    // fields would reorder the maps keyed by path and change what IndexPath{a, b} means.
    int section = 0;
    int row = 0;
    // Takes the row first, the reverse of the braces: forRow(1, 2) is row 1 of section 2, while
    // IndexPath{1, 2} is row 2 of section 1.
    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    bool operator==(const IndexPath&) const = default;
    auto operator<=>(const IndexPath&) const = default;
};

// Needed for IndexPath to be a QHash key, as in m_reloadedRows. It lives in the same namespace as
// IndexPath so that Qt finds it by argument-dependent lookup.
inline size_t qHash(const IndexPath& p, size_t seed = 0)
{
    // Packs both numbers into one 64-bit value, so two different paths never give the same packed
    // key: section 2, row 5 becomes 0x0000000200000005. The cast to quint32 keeps a negative row
    // from sign-extending over the section's half; row -1 fills the low 32 bits alone. The leading
    // :: picks Qt's integer overload rather than this function.
    return ::qHash((qint64(p.section) << 32) | quint32(p.row), seed);
}

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

// --- Cells -------------------------------------------------------------------

class TableViewCell : public View {
    Q_OBJECT
public:
    // The style and the reuse identifier are given here and have no public setter, so a subclass
    // has to pass the identifier up if its cells are to be found again in a queue.
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }
    // Content goes here; it is laid out inside the accessory.
    View* contentView() const { return m_contentView; }
    // The default styles' parts, made when first asked for.
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();
    // Tests for the label without making one. Calling textLabel() to find out would create it, so
    // layout and measuring code should ask here first.
    bool hasTextLabel() const { return m_textLabel != nullptr; }

    View* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(View* view);
    // Shown while highlighted or selected (a grey fill unless set).
    View* selectedBackgroundView();
    void setSelectedBackgroundView(View* view);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    View* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(View* view);

    bool isSelected() const { return m_selected; }
    // An override has to call this base version: m_selected is private, so otherwise isSelected()
    // would go on giving the old answer. The same holds for setHighlighted() and m_highlighted.
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Called before the data source gets the cell back from the queue.
    virtual void prepareForReuse();

    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset);
    // Shown while the row is swiped open for deletion.
    bool isShowingDeleteConfirmation() const { return m_swipeOffset < 0; }
    // Null until ensureDeleteButton() has made the button, so test it before use, even on a cell
    // that belongs to an editable row.
    Button* deleteConfirmationButton() const { return m_deleteButton; }

protected:
    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    // Lets the table drive the parts of a cell that callers should not touch: the separator, the
    // swipe offset and the delete button.
    friend class TableView;
    void updateSelectionDisplay();
    void setSeparator(TableViewCellSeparatorStyle style, const QColor& color);
    // The offset is zero when the row is closed and negative when its content is moved aside.
    // isShowingDeleteConfirmation() tests just the sign, so it is already true at -1, long before
    // the button is fully uncovered, and stays true while a closing row is still short of zero.
    void setSwipeOffset(qreal offset);
    void ensureDeleteButton(const QString& title);

    TableViewCellStyle m_style;
    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    Label* m_textLabel = nullptr;
    Label* m_detailTextLabel = nullptr;
    ImageView* m_imageView = nullptr;
    View* m_backgroundView = nullptr;
    View* m_selectedBackgroundView = nullptr;
    View* m_accessoryView = nullptr;
    // Kept apart from m_accessoryView, which is what accessoryView() returns, so code that needs
    // whichever accessory is present has to look at both fields.
    View* m_builtinAccessory = nullptr;
    View* m_separator = nullptr;
    Button* m_deleteButton = nullptr;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType m_accessoryType = TableViewCellAccessoryType::None;
    // Starts with the same numbers as the table's own m_separatorInset. Because the two defaults
    // are equal, comparing values cannot tell whether a cell was given an inset of its own; that
    // takes the separate flag below.
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    bool m_separatorInsetSet = false;
    bool m_selected = false;
    bool m_highlighted = false;
    qreal m_swipeOffset = 0;
};

// A reusable section header or footer.
class TableViewHeaderFooterView : public View {
    Q_OBJECT
public:
    explicit TableViewHeaderFooterView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    View* contentView() const { return m_contentView; }
    Label* textLabel();
    // Empty, so an override has nothing to pass on to the base. TableViewCell::prepareForReuse()
    // is different: it has a body of its own, which an override should call.
    virtual void prepareForReuse() {}

protected:
    void layoutSubviews() override;

private:
    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    Label* m_textLabel = nullptr;
};

// --- Data source and delegate ---------------------------------------------------

class TableViewDataSource {
public:
    virtual ~TableViewDataSource();
    virtual int numberOfSectionsInTableView(TableView*) { return 1; }
    // This and cellForRowAtIndexPath() are the two questions a data source must answer. The others
    // have defaults that together give one section with no titles, no index and no editable rows.
    virtual int numberOfRowsInSection(TableView*, int section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView*, int) { return QString(); }
    virtual QString titleForFooterInSection(TableView*, int) { return QString(); }
    // False by default, so a data source has to opt in to editing. The delegate's default editing
    // style of Delete does not make a row editable by itself.
    virtual bool canEditRowAtIndexPath(TableView*, const IndexPath&) { return false; }
    // Does nothing by default. A data source that allows deleting has to remove the row from its
    // own data here and then tell the table, for example with deleteRowsAtIndexPaths(), in that
    // order, because the new counts must already be in place.
    virtual void commitEditingStyle(TableView*, TableViewCellEditingStyle, const IndexPath&) {}
    // Letters for the index beside the table; empty for none.
    virtual QStringList sectionIndexTitlesForTableView(TableView*) { return {}; }
    // Maps a title to a section by position: the third title, index 2, leads to section 2. A data
    // source that lists fewer titles than it has sections must override this, or later titles lead
    // to the wrong section.
    virtual int sectionForSectionIndexTitle(TableView*, const QString&, int index) { return index; }
};

// Heights: a negative answer means "the table's own" (rowHeight and the
// style's section heights).
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Zero is a real height here and not a request for the default, so an override that has no
    // opinion about a row must return a negative number.
    virtual qreal heightForRowAtIndexPath(TableView*, const IndexPath&) { return -1; }
    virtual qreal heightForHeaderInSection(TableView*, int) { return -1; }
    virtual qreal heightForFooterInSection(TableView*, int) { return -1; }
    // A view given here becomes the table's (it is deleted when replaced).
    virtual View* viewForHeaderInSection(TableView*, int) { return nullptr; }
    virtual View* viewForFooterInSection(TableView*, int) { return nullptr; }
    virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView*, TableViewCell*, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView*, const IndexPath&) { return true; }
    virtual void didHighlightRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual void didUnhighlightRowAtIndexPath(TableView*, const IndexPath&) {}
    // Return another row to select that one, or nullopt to select none.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView*, const IndexPath& p) { return p; }
    virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) {}
    // Works like willSelectRowAtIndexPath(), but for deselecting; returning the path unchanged
    // lets the deselection go ahead.
    virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView*, const IndexPath& p) { return p; }
    virtual void didDeselectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView*, const IndexPath&)
    {
        // Applies to rows the data source has declared editable; return None here to keep a
        // particular row from being edited.
        return TableViewCellEditingStyle::Delete;
    }
    // Empty: the platform's "删除".
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&) { return {}; }
    virtual void willBeginEditingRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual void didEndEditingRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView*, const IndexPath&) {}
};

// --- The table -----------------------------------------------------------------

class TableView : public ScrollView {
    Q_OBJECT
public:
    explicit TableView(const QRectF& frame = QRectF(), TableViewStyle style = TableViewStyle::Plain,
                       QWidget* parent = nullptr);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    TableViewDataSource* dataSource() const;
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* tableDelegate() const;
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal h);
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal h);
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal h);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset);
    View* tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(View* view);
    View* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(View* view);
    bool allowsSelection() const { return m_allowsSelection; }
    // Just stores the flag. Rows that are already selected stay in m_selected when selection is
    // switched off, so deselect them first if they should not remain.
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    // Turning this off does not shrink an existing selection. With three rows selected,
    // indexPathsForSelectedRows() still has three to report until something deselects them.
    void setAllowsMultipleSelection(bool on) { m_allowsMultipleSelection = on; }

    // --- Reuse ---------------------------------------------------------------
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    // Registered identifiers always give a cell (made by the factory when the queue is empty).
    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    TableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);
    void registerHeaderFooterView(const QString& identifier, std::function<TableViewHeaderFooterView*()> factory);
    TableViewHeaderFooterView* dequeueReusableHeaderFooterViewWithIdentifier(const QString& identifier);
    // Cells waiting in the reuse queues (for tests).
    int queuedCellCount() const;

    // --- Data ----------------------------------------------------------------
    void reloadData();
    // Counts the sections the table last measured and does not ask the data source. After the data
    // has changed but before the table is told, this is still the old number.
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    // Each call needs a matching endUpdates(). The nesting is kept as a count in m_updateDepth, so
    // a helper may open its own batch inside a caller's; a missing end would leave the outer batch
    // open.
    void beginUpdates();
    void endUpdates();
    void insertSections(const QList<int>& sections, TableViewRowAnimation animation);
    void deleteSections(const QList<int>& sections, TableViewRowAnimation animation);
    void reloadSections(const QList<int>& sections, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation);
    // Looks at the tween alone. Changes still waiting in m_pendingUpdates do not count as
    // animating.
    bool isAnimatingUpdates() const { return m_updateTween.isRunning(); }

    // --- Geometry --------------------------------------------------------------
    QRectF rectForSection(int section) const;
    QRectF rectForRowAtIndexPath(const IndexPath& path) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;
    // Empty when no row lies at the point. The result has to be an optional because IndexPath has
    // no invalid value: a default-made one is {0, 0}, which is the first row. Test it before using
    // it.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    QList<IndexPath> indexPathsForRowsInRect(const QRectF& rect) const;
    // The cell of a visible row, else nullptr.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& path);
    QList<TableViewCell*> visibleCells();
    QList<IndexPath> indexPathsForVisibleRows();
    View* headerViewForSection(int section);
    View* footerViewForSection(int section);
    void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated);

    // --- Selection --------------------------------------------------------------
    std::optional<IndexPath> indexPathForSelectedRow() const;
    QList<IndexPath> indexPathsForSelectedRows() const;
    void selectRowAtIndexPath(const IndexPath& path, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);

    // --- Editing ------------------------------------------------------------------
    // The row swiped open for deletion, if any.
    std::optional<IndexPath> indexPathForSwipedRow() const;
    // Closes an open delete button.
    void endSwipeToDelete(bool animated = true);

    // --- Section index ---------------------------------------------------------
    QColor sectionIndexColor() const { return m_sectionIndexColor; }
    void setSectionIndexColor(const QColor& color);
    QColor sectionIndexBackgroundColor() const { return m_sectionIndexBackground; }
    void setSectionIndexBackgroundColor(const QColor& color);
    QColor sectionIndexTrackingBackgroundColor() const { return m_sectionIndexTracking; }
    // Stores the color without asking for a repaint.
    void setSectionIndexTrackingBackgroundColor(const QColor& color) { m_sectionIndexTracking = color; }
    // The index beside the table (nullptr without titles).
    View* sectionIndexView() const;
    // What a touch on the index at `y` (in the index's coordinates) would do.
    void sectionIndexTouched(int titleIndex);

    // Runs the tiling now (normally before the next paint).
    void layoutVisibleRows();

protected:
    void layoutSubviews() override;
    void didChangeContentOffset() override;
    // This and the four overrides below are where the scroll view hands touches to the table. A
    // drag across the scrolling direction goes through the crossDrag functions, which work on the
    // swipe state, and a touch that ends without a drag can become a selection.
    bool touchShouldScroll(View* hit) const override;
    bool beginCrossDrag(const QPointF& start, const QPointF& translation, View* hit) override;
    void crossDragMoved(const QPointF& translation) override;
    void crossDragEnded(const QPointF& translation, const QPointF& velocity, bool cancelled) override;
    void touchEndedWithoutDrag(View* hit) override;

private:
    // Gives cells access to cellTouched(), so that a cell's own touch handlers can report to the
    // table that shows it.
    friend class TableViewCell;
    friend class SectionIndexView;
    // Measured layout of one section. A row starts headerHeight + rowTops[row] below the section's
    // top: with a header of 22 and three rows of 44, rowTops is 0, 44, 88, rowsHeight is 132, and
    // the last row starts at 110. As row tops do not include the section's position, moving a
    // whole section changes top and nothing else. rowTops and rowHeights must stay the same
    // length.
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        std::vector<qreal> rowTops;  // relative to the first row
        std::vector<qreal> rowHeights;
        qreal rowsHeight = 0;
        qreal height() const { return headerHeight + rowsHeight + footerHeight; }
    };
    // One recorded change. None of the fields has a default, so fill in all four. For the three
    // section kinds row carries no meaning and should not be read.
    struct Update {
        enum Kind { InsertSection, DeleteSection, ReloadSection, InsertRow, DeleteRow, ReloadRow } kind;
        int section;
        int row;
        TableViewRowAnimation animation;
    };

    void rebuildGeometry();
    qreal defaultHeaderHeight(int section, bool hasTitle) const;
    qreal defaultFooterHeight(int section, bool hasTitle) const;
    void tile();
    // Takes the path as well as the cell because the delegate's didEndDisplayingCell() wants to
    // know which row it was. Passing hide = false leaves the cell on screen, as is needed for
    // cells kept in m_reloadedRows.
    void recycleCell(TableViewCell* cell, const IndexPath& path, bool tellDelegate, bool hide = true);
    TableViewCell* makeCell(const IndexPath& path);
    void placeSupplementary(bool header, int section, const QRectF& visible);
    // One routine serves both kinds, with header choosing between them, so a change made here
    // affects section footers as well as headers.
    View* supplementaryFor(bool header, int section);
    void dropSupplementaries();
    void applyUpdates(const QList<Update>& updates);
    void cellTouched(TableViewCell* cell, TouchPhase phase, Touch* touch);
    void performSelection(const IndexPath& path);
    void updateSectionIndex();
    void layoutFixedViews();
    void prepareCell(TableViewCell* cell);

    TableViewStyle m_style;
    // A data source need not be a QObject, so it is held twice: the raw pointer is for calls and
    // the QPointer goes null when the object is destroyed. A null QPointer alone is ambiguous, as
    // it is also null for a source that never was a QObject; the flag tells the two apart. The
    // delegate below is held the same way.
    QPointer<QObject> m_dataSourceObject;
    TableViewDataSource* m_dataSource = nullptr;
    bool m_dataSourceIsObject = false;
    QPointer<QObject> m_tableDelegateObject;
    TableViewDelegate* m_tableDelegate = nullptr;
    bool m_tableDelegateIsObject = false;

    qreal m_rowHeight = 44;
    // The two section heights have no initialiser, unlike m_rowHeight, as they depend on the
    // table's style. Each constructor must set them before anything is measured.
    qreal m_sectionHeaderHeight;
    qreal m_sectionFooterHeight;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(0xC8, 0xC7, 0xCC);
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    View* m_tableHeaderView = nullptr;
    View* m_tableFooterView = nullptr;
    View* m_backgroundView = nullptr;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;

    std::vector<Section> m_sections;
    qreal m_sectionsTop = 0;
    // Starts true so that a new table counts as not yet loaded, although m_sections is empty and
    // could pass for a table without sections.
    bool m_needsReload = true;
    bool m_tiling = false;
    // Sorted by path, so walking it gives the visible rows from top to bottom. The pointers here
    // and in m_reuseQueues are raw and do not clear themselves: a cell must be taken out before it
    // is deleted. The keys are row numbers, so inserting or deleting rows makes them stale until
    // the map is rebuilt.
    QMap<IndexPath, TableViewCell*> m_visible;
    QHash<QString, QList<TableViewCell*>> m_reuseQueues;
    // Rows a reload took back, by the row they showed: the same row gets its
    // own cell again (unchanged content stays laid out), and they stay shown
    // until the next tiling so that a reused row is not hidden and shown.
    QHash<IndexPath, QPointer<TableViewCell>> m_reloadedRows;
    // dequeueReusableCellWithIdentifier() gets no path, so the row being made has to be known from
    // here for a reloaded row to find its own cell again.
    std::optional<IndexPath> m_makingPath;
    QHash<QString, std::function<TableViewCell*()>> m_cellFactories;
    QHash<QString, QList<TableViewHeaderFooterView*>> m_headerQueues;
    QHash<QString, std::function<TableViewHeaderFooterView*()>> m_headerFactories;
    // Keyed by section number. These are QPointers because a header or footer can be deleted
    // elsewhere, so an entry may exist and still hold null.
    QMap<int, QPointer<View>> m_headerViews;
    QMap<int, QPointer<View>> m_footerViews;
    QList<IndexPath> m_selected;
    QPointer<TableViewCell> m_highlightedCell;

    int m_updateDepth = 0;
    QList<Update> m_pendingUpdates;
    Tween m_updateTween;
    // One view's part in an update animation. With both alphas left at 1 the view moves without
    // fading; leaving marks a view that is on its way out and does not belong to the new layout.
    // The view is a QPointer since it may be destroyed before the tween ends, so check it at each
    // step.
    struct Moving {
        QPointer<View> view;
        QRectF from, to;
        qreal fromAlpha = 1, toAlpha = 1;
        bool leaving = false;
    };
    QList<Moving> m_moving;
    QList<QPointer<TableViewCell>> m_leavingCells;

    // The swiped row is remembered both as a cell and as a path. The cell can vanish or be reused
    // for another row, while the path can go stale when rows are inserted or deleted, so keep the
    // two in step.
    QPointer<TableViewCell> m_swipeCell;
    std::optional<IndexPath> m_swipePath;
    // Where the row stood when the drag began. A drag reports its translation from its own start,
    // so a row that is already open has to continue from this offset instead of jumping back to
    // closed.
    qreal m_swipeStartOffset = 0;
    Tween m_swipeTween;

    View* m_sectionIndex = nullptr;
    QColor m_sectionIndexColor = QColor(0x00, 0x7A, 0xFF);
    QColor m_sectionIndexBackground = Qt::transparent;
    QColor m_sectionIndexTracking = Qt::transparent;
};

} // namespace platform
