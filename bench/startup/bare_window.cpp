// The smallest Qt Quick window, for comparison with Tavelo's start: a window of Tavelo's first
// size with one rectangle in it, shown at once.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(880, 670);
    QQuickItem root;
    view.setContent(QUrl(), nullptr, &root);
    view.setColor(Qt::white);
    view.show();
    return app.exec();
}
