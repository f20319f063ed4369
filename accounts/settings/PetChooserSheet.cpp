/*
 * Sorts the breeds by species for the choosers and builds the sheet they appear on, a wheel or
 * date picker with a cancel and confirm toolbar. The table keeps names and ids in parallel lists,
 * read by a species index from 0 to 4, while the data numbers species from 1 to 5. A sheet changes
 * no profile data and does not close itself: it calls onSelect, onConfirm and onCancel, which the
 * page sets. The page also owns the slot through which present() and dismiss() replace and remove
 * its sheet.
 */
#include "accounts/settings/PetChooserSheet.h"

#include "core/session/VovePortal.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"

using namespace platform;

// --- PetFamilyTable ---------------------------------------------------------------

PetFamilyTable PetFamilyTable::fromDictionary(const QVariant& raceAndFamily)
{
    PetFamilyTable t;
    const QVariantMap root = raceAndFamily.toMap();
    t.speciesData = listFor(root, QStringLiteral("raceInfo"));
    t.breedData = listFor(root, QStringLiteral("familyInfo"));
    // The five lists are made up front, so indexing by species below is valid even for one without
    // breeds.
    for (int i = 0; i < 5; ++i) {
        t.familyArray.append(QStringList());
        t.familyIdArray.append(QVariantList());
    }
    for (const QVariant& entry : std::as_const(t.breedData)) {
        const QVariantMap family = entry.toMap();
        const qint64 raceId = integerFor(family, QStringLiteral("raceId"));
        // A breed of species 3 goes to list 2; an id outside 1 to 5 has no list and is left out.
        if (raceId < 1 || raceId > 5)
            continue;
        // Both lists grow together, so a row has the same index in each; skipping one append would
        // give later breeds the wrong id.
        t.familyArray[raceId - 1].append(textFor(family, QStringLiteral("name")));
        t.familyIdArray[raceId - 1].append(family.value(QStringLiteral("id")));
    }
    return t;
}

PetFamilyTable PetFamilyTable::shipped()
{
    return fromDictionary(VovePortal::raceAndFamilyDictionary());
}

// Index 4 and anything out of range read "其他". These are fixed words, whereas the wheel's titles
// come from the data through speciesNames().
QString PetFamilyTable::speciesWord(int raceIndex)
{
    switch (raceIndex) {
    case 0:
        return QStringLiteral("狗");
    case 1:
        return QStringLiteral("猫");
    case 2:
        return QStringLiteral("鸟");
    case 3:
        return QStringLiteral("水族");
    default:
        return QStringLiteral("其他");
    }
}

// Id 1 gives 0 and id 5 gives 4. No id at all counts as the first species, but an unknown one,
// such as 0 or 9, as the last.
int PetFamilyTable::raceIndexOf(const QVariant& raceId)
{
    if (isNil(raceId))
        return 0;
    const qint64 id = toInteger(raceId);
    return (id >= 1 && id <= 5) ? int(id - 1) : 4;
}

// An index out of range reads as an empty list and so counts 0.
int PetFamilyTable::familyCount(int raceIndex) const
{
    return int(familyArray.value(raceIndex).size());
}

QString PetFamilyTable::familyName(int raceIndex, int row) const
{
    return familyArray.value(raceIndex).value(row);
}

// Invalid when there is no such species or row, so callers check isValid() before storing it.
QVariant PetFamilyTable::familyId(int raceIndex, int row) const
{
    return familyIdArray.value(raceIndex).value(row);
}

QString PetFamilyTable::speciesName(int row) const
{
    return textFor(speciesData.value(row).toMap(), QStringLiteral("name"));
}

// Gives five titles whatever the data holds, so that a wheel row is also a species index.
QStringList PetFamilyTable::speciesNames() const
{
    QStringList titles;
    for (int i = 0; i < 5; ++i)
        titles << speciesName(i);
    return titles;
}

// --- PetChooserSheet ----------------------------------------------------------------

PetChooserSheet::PetChooserSheet(Kind kind, qreal pageWidth, qreal pageHeight, const Geometry& geometry)
    : View(QRectF(0, pageHeight - geometry.height, pageWidth, geometry.height))
{
    setTag(kind);
    m_toolbar = new Toolbar(QRectF(0, geometry.toolbarTop, pageWidth, 44));
    m_toolbar->setBarTintColor(Color::whiteColor());
    auto* cancelItem = new BarButtonItem(QStringLiteral("取消"), BarButtonItemStyle::Plain,
                                         [this](BarButtonItem*) { cancel(); }, m_toolbar);
    // Pushes the two buttons to opposite ends of the toolbar.
    auto* space = new BarButtonItem(BarButtonSystemItem::FlexibleSpace, {}, m_toolbar);
    auto* confirmItem = new BarButtonItem(QStringLiteral("确定"), BarButtonItemStyle::Plain,
                                          [this](BarButtonItem*) { confirm(); }, m_toolbar);
    m_toolbar->setItems({cancelItem, space, confirmItem});
    addSubview(m_toolbar);
}

PetChooserSheet* PetChooserSheet::wheel(Kind kind, const QStringList& titles, int row, qreal pageWidth,
                                        qreal pageHeight)
{
    return wheel(kind, titles, row, pageWidth, pageHeight, Geometry());
}

PetChooserSheet* PetChooserSheet::wheel(Kind kind, const QStringList& titles, int row, qreal pageWidth,
                                        qreal pageHeight, const Geometry& geometry)
{
    auto* sheet = new PetChooserSheet(kind, pageWidth, pageHeight, geometry);
    sheet->m_titles = titles;
    auto* white = new View(QRectF(0, geometry.wheelTop, pageWidth, geometry.wheelHeight));
    white->setBackgroundColor(Color::whiteColor());
    sheet->addSubview(white);
    // The species wheel sits in the white area, the breed wheel on the sheet
    // itself, as far above the white as the toolbar is below the top.
    const qreal breedTop = geometry.wheelTop - geometry.toolbarTop;
    auto* picker = new PickerView(QRectF(0, kind == Breed ? breedTop : 0, pageWidth, geometry.wheelHeight));
    picker->setTag(999);
    picker->setShowsSelectionIndicator(true);
    picker->setBackgroundColor(Color::whiteColor());
    picker->setDataSource(sheet);
    picker->setDelegate(sheet);
    if (kind == Breed)
        sheet->addSubview(picker);
    else
        white->addSubview(picker);
    sheet->m_picker = picker;
    // The rows have to be loaded before one of them can be selected.
    picker->reloadAllComponents();
    // Row 7 of 3 titles selects row 2; with no titles the upper bound would be -1, so nothing is
    // selected.
    if (!titles.isEmpty())
        picker->selectRow(qBound(0, row, int(titles.size()) - 1), 0, false);
    return sheet;
}

PetChooserSheet* PetChooserSheet::dateWheel(const QDate& date, qreal pageWidth, qreal pageHeight)
{
    auto* sheet = new PetChooserSheet(Date, pageWidth, pageHeight, Geometry());
    auto* white = new View(QRectF(0, 49, pageWidth, 162));
    white->setBackgroundColor(Color::whiteColor());
    sheet->addSubview(white);
    auto* picker = new DatePicker(QRectF(0, 0, pageWidth, 162));
    picker->setTag(999);
    picker->setBackgroundColor(Color::whiteColor());
    const QDate today = Dates::today();
    // Keeps later days out of reach, so a birthday cannot lie in the future.
    picker->setMaximumDate(today);
    picker->setDate(date.isValid() ? date : today);
    white->addSubview(picker);
    sheet->m_datePicker = picker;
    return sheet;
}

// Gives -1 on a date sheet, which has no m_picker, and on a wheel without titles.
int PetChooserSheet::selectedRow() const
{
    if (!m_picker || m_titles.isEmpty())
        return -1;
    return qBound(0, m_picker->selectedRow(0), int(m_titles.size()) - 1);
}

qreal PetChooserSheet::rowHeightForComponent(PickerView* picker, int)
{
    // The tint is applied as a side effect of the picker asking for its row height.
    picker->setTintColor(QColor(0xFF, 0x7A, 0x81));
    return 40;
}

void PetChooserSheet::didSelectRow(PickerView*, int row, int)
{
    if (onSelect)
        onSelect(row);
}

// The sheet stays open until the page's handler dismisses it; without a handler the button does
// nothing.
void PetChooserSheet::confirm()
{
    if (onConfirm)
        onConfirm();
}

void PetChooserSheet::cancel()
{
    if (onCancel)
        onCancel();
}

void PetChooserSheet::setBarButtonItemColor()
{
    TitleTextAttributes attributes;
    attributes.color = QColor(Qt::black);
    attributes.font = Font::systemFont(17);
    BarButtonItem::setAppearanceTitleTextAttributes(attributes, ControlStateNormal);
}

// The old sheet is dismissed before the slot is overwritten; otherwise it would stay on the page
// with nothing pointing to it.
void PetChooserSheet::present(QPointer<PetChooserSheet>& slot, View* page, PetChooserSheet* sheet)
{
    dismiss(slot);
    setBarButtonItemColor();
    page->addSubview(sheet);
    slot = sheet;
}

void PetChooserSheet::dismiss(QPointer<PetChooserSheet>& slot)
{
    if (slot) {
        slot->removeFromSuperview();
        // Deletion waits for the event loop, because this can run inside the sheet's own onConfirm
        // or onCancel, and deleting at once would destroy the function being executed.
        slot->deleteLater();
    }
    // Cleared by hand, as the pointer would stay set until the delayed deletion happens.
    slot = nullptr;
}
