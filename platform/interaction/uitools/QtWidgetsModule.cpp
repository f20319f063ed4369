// Qt's own widgets named in layout files, made by Qt's form loader. The
// loader brings the OpenGL widget libraries with it, so it lives in a module
// opened the first time a layout names one of Qt's widgets.
#include <QUiLoader>
#include <QWidget>

extern "C" Q_DECL_EXPORT QWidget* bobowo_create_qt_widget(const QString& className, QWidget* parent)
{
    static QUiLoader* loader = new QUiLoader;  // lives for the process
    if (!loader->availableWidgets().contains(className))
        return nullptr;
    return loader->createWidget(className, parent);
}
