/*
 * Gives the registration and pet profile pages a shared simple layout: a title, a detail text and
 * a back button. Each page's viewDidLoad() runs the base class first and then buildPage() with its
 * own texts.
 */
#include "accounts/login/SignupPlaceholders.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using namespace platform;

namespace {

// Label widths are worked out once from the view's width at this moment: 320 gives 280, with 20
// free on each side.
void buildPage(ViewController* page, const QString& title, const QString& detail)
{
    View* v = page->view();
    v->setBackgroundColor(colorWithHex(0xF96B61));
    auto* label = new Label(QRectF(20, 200, v->width() - 40, 30), Font::helveticaLight(20), title);
    label->setTextColor(Qt::white);
    label->setTextAlignment(TextAlignment::Center);
    v->addSubview(label);
    auto* info = new Label(QRectF(20, 240, v->width() - 40, 60), Font::helveticaLight(14), detail);
    info->setObjectName(QStringLiteral("detailLab"));
    info->setTextColor(Qt::white);
    // Zero lifts the line limit, so a longer detail text can wrap.
    info->setNumberOfLines(0);
    info->setTextAlignment(TextAlignment::Center);
    v->addSubview(info);
    auto* back = new Button(QRectF(0, 20, 44, 44));
    back->setImage(Image::named(QStringLiteral("navigationBack")));
    // The button's action holds only this weak pointer. Without a live page or a navigation
    // controller a tap does nothing.
    QPointer<ViewController> guard(page);
    back->addAction(ControlEventTouchUpInside, [guard](Control*) {
        if (guard && guard->navigationController())
            guard->navigationController()->popViewController(true);
    });
    v->addSubview(back);
}

} // namespace

RegisterController::RegisterController(QObject* parent) : LoginRegisterBaseVC(parent) {}

void RegisterController::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    buildPage(this, QStringLiteral("注册"), QString());
}

PetCreateVC::PetCreateVC(QObject* parent) : LoginRegisterBaseVC(parent) {}

void PetCreateVC::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    // The id is read here once, so setWoId() has to be called before the view loads; a later
    // change does not reach the label. An unset id leaves just "woId ".
    buildPage(this, QStringLiteral("创建宠物档案"), QStringLiteral("woId %1").arg(m_woId.toString()));
}
