#pragma once

#include "Inicio.h"
#include "ModalFundo.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>

class QMdiArea;
class QToolBox;
class QToolButton;
class QDialog;

namespace qorva {

class Tdm;
class TEvFocusColor;
class TEvXPStyle;

// How a group-bar button opens its window.
enum class OpenMode {
    MdiChild,     // maximized MDI child; the active child is closed first
    Modal,        // modal dialog, freed when it returns
    ModalBackdrop // modal over the dimmed backdrop, freed when it returns
};

// Creates the window of one group-bar button. MDI children are any widget;
// the modal modes need a QDialog.
using WindowFactory = std::function<QWidget *(QWidget *parent)>;
// Button object name -> factory. Buttons with no factory are shown disabled.
using WindowFactories = std::map<QString, WindowFactory>;

// The main MDI window: status bar, header with "Sair", and the group bar that
// opens every other top-level window.
class TFrmPrincipalRS : public QMainWindow {
    Q_OBJECT
public:
    TFrmPrincipalRS(Tdm &dm, QStringList arguments, WindowFactories factories, QWidget *parent = nullptr);
    ~TFrmPrincipalRS() override;

    QMdiArea *mdiArea() const { return mdi_; }
    QToolBox *groupBar() const { return groupBar_; }
    QToolButton *button(const QString &objectName) const;
    QLabel *statusPanel(int i) const { return panels_.at(static_cast<std::size_t>(i)); }
    OpenMode modeOf(const QString &objectName) const;
    // The program's one focus highlighter and one flat look, for every window.
    TEvFocusColor *focusColor() const;
    TEvXPStyle *xpStyle() const;

    // Opens the window of a group-bar button as its mode says.
    void openWindow(const QString &objectName);
    // "Sair": closes the active child, or the program when none is open.
    void sair();

    static QString VersaoExe();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildGroupBar();
    void FormCreate();
    void FormShow();

    Tdm &dm_;
    QStringList arguments_;
    WindowFactories factories_;
    QMdiArea *mdi_ = nullptr;
    QToolBox *groupBar_ = nullptr;
    std::vector<QLabel *> panels_;
    std::map<QString, QToolButton *> buttons_;
    std::map<QString, OpenMode> modes_;
    bool shown_ = false;
    QPointer<TEvFocusColor> focusColor_;
    QPointer<TEvXPStyle> xpStyle_;
};

} // namespace qorva
