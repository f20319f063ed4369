/*
 * Fills the rows of a sectioned chooser: a head that changes colour when opened, and sub-category
 * rows below it. The sub-category rows share their title and shadow line through findOutlets and a
 * base configWithEntity, which the medicine row extends with a picture and a fitted name. Outlets
 * have to be found before configuring, and a missing one is skipped.
 */
#include "timemachine/choosers/VBExtendHeadCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

using namespace platform;

VBExtendHeadCell::VBExtendHeadCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
}

void VBExtendHeadCell::awakeFromLayout() { m_titleLab = outlet<Label>("titleLab"); }

void VBExtendHeadCell::configWithEntity(const std::shared_ptr<VBCategory>& cate, int section)
{
    m_section = section;
    if (m_titleLab)
        m_titleLab->setText(cate ? cate->title : QString());
}

// Changes the look and the stored flag only; inserting or removing rows is left to the chooser.
void VBExtendHeadCell::changeTitleColorWithChoose(bool choose)
{
    m_open = choose;
    if (m_titleLab)
        m_titleLab->setTextColor(choose ? QColor(Qt::red) : QColor(Qt::black));
}

// Meant for awakeFromLayout of the subclasses, whose layouts name the title differently: "nameLab"
// for a medicine, "titleLab" for a disease.
void RecordSubCategoryCell::findOutlets(const char* titleName)
{
    m_titleLab = outlet<Label>(titleName);
    m_shadowLine = outlet<View>("shadowLineImageView");
    setBackgroundColor(Color::clearColor());
}

void RecordSubCategoryCell::configWithEntity(const std::shared_ptr<VBCategory>& cate, int currentRow)
{
    if (m_titleLab)
        m_titleLab->setText(cate ? cate->title : QString());
    // Set both ways on each call, as a reused row may have been first in its section before.
    if (m_shadowLine)
        m_shadowLine->setHidden(currentRow != 0);
}

VBDrugExtendTableViewCell::VBDrugExtendTableViewCell(const QString& reuseIdentifier)
    : RecordSubCategoryCell(reuseIdentifier)
{
}

void VBDrugExtendTableViewCell::awakeFromLayout()
{
    findOutlets("nameLab");
    m_drugImageView = outlet<ImageView>("drugImageView");
    if (Label* name = nameLab())
        name->setNumberOfLines(2);
}

void VBDrugExtendTableViewCell::configWithEntity(const std::shared_ptr<VBCategory>& cate, int currentRow)
{
    // Runs first because it sets the text that is measured below.
    RecordSubCategoryCell::configWithEntity(cate, currentRow);
    if (m_drugImageView)
        RemoteImage::setImageWithURL(m_drugImageView, QUrl(cate ? cate->imagePath : QString()),
                                     Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
    if (Label* name = nameLab()) {
        // The name keeps its top edge and full width, and its height is capped at the box: a
        // measured 20 gives a frame of 194 by 20, while 50 is cut to 42.
        const qreal height = name->sizeThatFits(kNameBox.size()).height();
        name->setFrame(QRectF(kNameBox.topLeft(), QSizeF(kNameBox.width(), qMin(height, kNameBox.height()))));
    }
}

VBDiseaseSelectionTableViewCell::VBDiseaseSelectionTableViewCell(const QString& reuseIdentifier)
    : RecordSubCategoryCell(reuseIdentifier)
{
}
