/*
 * Builds a read-only profile table for the member whose id was set beforehand. Loading the view
 * finds the table in the layout, keeps it hidden and sends the request; an accepted reply fills
 * m_poboDic, unhides the table and reloads it. Cells are made on demand and leave their value view
 * in a member pointer, and fillValues writes the reply into whichever of those views exist at that
 * moment. The id has to be set before the view loads, because the request is built from it there.
 * Race and family ids are turned into words locally, through the shipped family table.
 */
#include "accounts/settings/hisSettingVC.h"

#include "accounts/settings/SettingsRowLook.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

// Indexed by row, in the same order as kTitles and the switch in cellForRowAtIndexPath. Because
// the seven identifiers differ, a reused cell comes back with the value view that belongs to its
// row.
const char* const kIds[] = {"FACE_CELL_ID", "NAME_CELL_ID", "SEX_CELL_ID",   "ATTR_CELL_ID",
                            "RACE_CELL_ID", "FRAMILY_CELL_ID", "SIGN_CELL_ID"};
const char* const kTitles[] = {"", "TA的名称:", "TA的性别:", "TA的生日:", "TA的种族:", "TA的家族:", "TA的签名:"};

} // namespace

hisSettingVC::hisSettingVC(QObject* parent) : OtherBaseViewController(parent) {}

hisSettingVC::~hisSettingVC()
{
    // A request still in the slot means its handlers have not run, and they are what hides the
    // loading prompt. Cancelling here therefore has to hide it too, or it would stay up after the
    // screen is gone.
    if (m_poboRequest) {
        NetOperation::cancelSlot(m_poboRequest);
        PromptManager::hideLoadingPromptView();
    }
    // The table may outlive this object, so it is told to stop asking it for rows. The guarded
    // pointer is null if the table went first.
    if (m_hisSettingView) {
        m_hisSettingView->setDataSource(nullptr);
        m_hisSettingView->setDelegate(nullptr);
    }
}

void hisSettingVC::loadView()
{
    registerPlainTableLayoutClass();
    setView(screenRootFromLayout(QStringLiteral("hisSettingVC"), colorWithHex(0xFFF7F0).qcolor()));
}

void hisSettingVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("设置"));
    m_hisSettingView = layoutTableView(view(), QStringLiteral("hisSettingView"));
    // No rows are seen until a reply with a member arrives.
    m_hisSettingView->setHidden(true);
    m_hisSettingView->setBackgroundColor(Color::clearColor());
    m_hisSettingView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_hisSettingView->setRowHeight(50);
    m_hisSettingView->setDataSource(this);
    m_hisSettingView->setDelegate(this);
    m_table = PetFamilyTable::shipped();

    auto* back = new Button(ButtonType::Custom);
    back->setFrame(QRectF(0, 0, 44, 44));
    back->setImage(Image::named(QStringLiteral("navigationBack.png")), ControlStateNormal);
    back->addTarget(this, [this](Control*) { LeftDown(); }, ControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back, navigationItem()));
    if (NavigationController* navi = navigationController())
        navi->navigationBar()->setTintColor(colorWithHex(0xF96B61).qcolor());
    getPoboInfo();
    PromptManager::showLoadingPromptView();
}

void hisSettingVC::LeftDown()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void hisSettingVC::getPoboInfo()
{
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), m_hisId);
    // The handlers can run after this screen is destroyed, so they hold a guarded pointer instead
    // of this.
    QPointer<hisSettingVC> self(this);
    m_poboRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/info"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // A reply acts when it belongs to the operation now in the slot. One from a replaced
            // or cancelled operation is dropped before it can empty the slot or hide the prompt of
            // a newer one.
            if (!self || &op != self->m_poboRequest.get())
                return;
            self->m_poboRequest.reset();
            PromptManager::hideLoadingPromptView();
            const ServiceReply info(reply.json().toObject().value(QLatin1String("info")));
            // A refusal or a reply without a member keeps the table hidden.
            if (code == 0 && info.isDictionary()) {
                self->m_poboDic = info.toMap();
                self->m_hisSettingView->setHidden(false);
            }
            // Runs after a refusal as well. Reloading makes the table ask for its cells again,
            // which is how the new dictionary reaches the labels.
            self->m_hisSettingView->reloadData();
        },
        [self](HttpOperation& op, const HttpError&) {
            // The table stays hidden.
            if (!self || &op != self->m_poboRequest.get())
                return;
            self->m_poboRequest.reset();
            PromptManager::hideLoadingPromptView();
        });
}

QString hisSettingVC::familyNameFor(const QVariant& raceId, const QVariant& familyId) const
{
    const qint64 race = toInteger(raceId);
    // Groups count from 0, ids from 1: race 2 reads group 1, while 0, 5 and 9 read group 4.
    const int group = (race >= 1 && race <= 4) ? int(race - 1) : 4;
    // A group missing from the table gives an empty list, so the loop below is skipped and k stays
    // 0.
    const QVariantList ids = m_table.familyIdArray.value(group);
    const qint64 family = toInteger(familyId);
    int k = 0;
    // The loop runs to the end, so of two equal ids the later one counts. With ids 11, 12, 13 and
    // family 12, k ends as 1.
    for (int i = 0; i < ids.size(); ++i) {
        if (toInteger(ids.at(i)) == family)
            k = i;
    }
    return m_table.familyName(group, k);
}

View* hisSettingVC::viewForHeaderInSection(TableView*, int)
{
    auto* header = new View;
    // A new header is built at each call, and both picture pointers move to the newest one.
    m_headImg = new ImageView(QRectF(104, 15, 111, 111));
    m_headImg->setImage(Image::named(QStringLiteral("petCreateDefaultHead@2x.png")));
    m_headImg->setBackgroundColor(Color::clearColor());
    m_headImg->setUserInteractionEnabled(true);
    header->addSubview(m_headImg);
    // The photo leaves an even rim of the frame picture: 6 + 99 + 6 makes the 111 of the outer
    // view.
    m_headImageView = new ImageView(QRectF(6, 6, 99, 99));
    const QString icon = textFor(m_poboDic, QStringLiteral("icon"));
    if (!icon.isEmpty())
        RemoteImage::setImageWithURL(m_headImageView, QUrl(icon));
    m_headImageView->setCornerRadius(50);
    m_headImageView->setClipsToBounds(true);
    m_headImg->addSubview(m_headImageView);
    return header;
}

TableViewCell* hisSettingVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    // Keeps the index inside the seven entries of both tables; a row of 9 would be treated as 6.
    const int row = qBound(0, path.row, 6);
    const QString identifier = QString::fromLatin1(kIds[row]);
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(identifier);
    // Value views are created in this branch alone, so a reused cell keeps the one it got when it
    // was made.
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        View* content = cell->contentView();
        if (row == 0) {
            Label* title = profileTitleLabel(QRectF(18, 16, 38, 18));
            title->setFont(Font::systemFont(14));
            title->setTextColor(QColor::fromRgbF(1.0, 123 / 255.0, 128 / 255.0));
            content->addSubview(title);
        } else {
            content->addSubview(profileTitleLabel(QRectF(18, 16, 68, 18)));
        }
        switch (row) {
        case 1:
            m_taNameLab = profileValueLabel(QRectF(85, 16, 180, 18));
            content->addSubview(m_taNameLab);
            break;
        case 2:
            m_sexImageView = new ImageView(QRectF(85, 10, 30, 30));
            content->addSubview(m_sexImageView);
            break;
        case 3:
            m_datalab = profileValueLabel(QRectF(85, 16, 180, 18));
            content->addSubview(m_datalab);
            break;
        case 4:
            m_racelab = profileValueLabel(QRectF(85, 16, 180, 18));
            content->addSubview(m_racelab);
            break;
        case 5:
            m_framilylab = profileValueLabel(QRectF(85, 16, 180, 18));
            content->addSubview(m_framilylab);
            break;
        case 6:
            m_signlab = profileValueLabel(QRectF(85, 16, 250, 18));
            content->addSubview(m_signlab);
            break;
        default:
            break;
        }
    }
    // The title is looked up by tag, which works for new and reused cells alike.
    if (auto* title = qobject_cast<Label*>(cell->contentView()->viewWithTag(1)))
        title->setText(QString::fromUtf8(kTitles[row]));
    cell->setBackgroundColor(Color::clearColor());
    auto* background = new View;
    background->setBackgroundColor(Color::white(1.0, 0.6));
    cell->setBackgroundView(background);
    // Refreshes the values of the rows built so far, not just this one: making row 3 also rewrites
    // rows 1 and 2.
    if (!m_poboDic.isEmpty())
        fillValues();
    return cell;
}

void hisSettingVC::fillValues()
{
    const QVariantMap& d = m_poboDic;
    // Each view is tested because its row may not have been built yet, or its cell may have been
    // deleted, which turns the guarded pointer null.
    if (m_taNameLab)
        m_taNameLab->setText(textFor(d, QStringLiteral("name")));
    if (m_sexImageView)
        m_sexImageView->setImage(Image::named(integerFor(d, QStringLiteral("sex")) != 0
                                                  ? QStringLiteral("petCreateMaleSelected.png")
                                                  : QStringLiteral("petCreateFemaleSelected@2x.png")));
    if (m_datalab)
        m_datalab->setText(textFor(d, QStringLiteral("birthday")));
    const QVariant raceId = d.value(QStringLiteral("raceId"));
    const qint64 race = toInteger(raceId);
    // Follows the same rule as familyNameFor, so race and family agree: race 3 takes word 2, race
    // 7 takes word 4.
    if (m_racelab)
        m_racelab->setText(PetFamilyTable::speciesWord(race >= 1 && race <= 4 ? int(race - 1) : 4));
    if (m_framilylab)
        m_framilylab->setText(familyNameFor(raceId, d.value(QStringLiteral("familyId"))));
    if (m_signlab)
        m_signlab->setText(textFor(d, QStringLiteral("sign")));
}
