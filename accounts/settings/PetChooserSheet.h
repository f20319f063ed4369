#pragma once
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/ui/Bars.h"
#include "platform/ui/Picker.h"
#include "platform/ui/View.h"

// The race and family table ("raceAndFamily.jsonText") as the pet choosers
// use it: the five races in race-id order and each race's families.
struct PetFamilyTable {
    QVariantList speciesData;             // "raceInfo"
    QVariantList breedData;               // "familyInfo"
    QList<QStringList> familyArray;       // names, index = race id - 1
    QList<QVariantList> familyIdArray;    // ids, parallel to familyArray

    // Groups the families by their integer "raceId" 1 to 5, in table order;
    // other race ids are left out.
    static PetFamilyTable fromDictionary(const QVariant& raceAndFamily);
    // The shipped table.
    static PetFamilyTable shipped();

    // 0 "狗", 1 "猫", 2 "鸟", 3 "水族", any other "其他".
    static QString speciesWord(int raceIndex);
    // The race index (0 to 4) of a member's race id: missing counts as the
    // first race, anything outside 1 to 5 as the last.
    static int raceIndexOf(const QVariant& raceId);

    int familyCount(int raceIndex) const;
    // Empty name and an invalid id outside the list.
    QString familyName(int raceIndex, int row) const;
    QVariant familyId(int raceIndex, int row) const;
    // The title of a race row: its "name" in the table.
    QString speciesName(int row) const;
    // The titles of the five race rows, in race-id order.
    QStringList speciesNames() const;
};

// The panel that slides up from the bottom of a page: a toolbar with "取消"
// and "确定" over a wheel (species or breed) or a date wheel. 206 points
// high; its tag tells the kind (0 species, 1 breed, 2 date); the wheel has
// tag 999. "确定" reports the row (or date) the wheel shows.
class PetChooserSheet : public platform::View,
                        private platform::PickerViewDataSource,
                        private platform::PickerViewDelegate {
    Q_OBJECT
public:
    enum Kind { Species = 0, Breed = 1, Date = 2 };
    static constexpr qreal kHeight = 206;

    // Where the parts stand: the toolbar (44 high) from `toolbarTop`, the
    // white wheel area from `wheelTop`, `wheelHeight` high.
    struct Geometry {
        qreal height = kHeight;
        qreal toolbarTop = 5;
        qreal wheelTop = 49;
        qreal wheelHeight = 162;
    };

    // A wheel of the titles opening at `row` (clamped to the list).
    static PetChooserSheet* wheel(Kind kind, const QStringList& titles, int row, qreal pageWidth, qreal pageHeight);
    static PetChooserSheet* wheel(Kind kind, const QStringList& titles, int row, qreal pageWidth, qreal pageHeight,
                                  const Geometry& geometry);
    // A date wheel that cannot pass today, opening at `date` (today when invalid).
    static PetChooserSheet* dateWheel(const QDate& date, qreal pageWidth, qreal pageHeight);

    Kind kind() const { return Kind(tag()); }
    platform::Toolbar* toolbar() const { return m_toolbar; }
    platform::PickerView* picker() const { return m_picker; }
    platform::DatePicker* datePicker() const { return m_datePicker; }
    QStringList titles() const { return m_titles; }
    // The row shown (-1 for an empty wheel or a date wheel).
    int selectedRow() const;

    // Turning the wheel reports each row chosen.
    std::function<void(int row)> onSelect;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    // As the toolbar's buttons do.
    void confirm();
    void cancel();

    // Black system 17 titles for every bar button (the app-wide look the
    // sheets set before they open).
    static void setBarButtonItemColor();

    // A page shows one sheet at a time, kept in `slot`: present() takes the
    // one there off the page, sets the bar button look and puts the new one
    // on; dismiss() takes it off.
    static void present(QPointer<PetChooserSheet>& slot, platform::View* page, PetChooserSheet* sheet);
    static void dismiss(QPointer<PetChooserSheet>& slot);

private:
    PetChooserSheet(Kind kind, qreal pageWidth, qreal pageHeight, const Geometry& geometry);
    int numberOfComponents(platform::PickerView*) override { return 1; }
    int numberOfRows(platform::PickerView*, int) override { return int(m_titles.size()); }
    QString titleForRow(platform::PickerView*, int row, int) override { return m_titles.value(row); }
    qreal rowHeightForComponent(platform::PickerView* picker, int) override;
    void didSelectRow(platform::PickerView*, int row, int) override;

    QPointer<platform::Toolbar> m_toolbar;
    QPointer<platform::PickerView> m_picker;
    QPointer<platform::DatePicker> m_datePicker;
    QStringList m_titles;
};
