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
enum class ModoAbertura {
    FilhaMdi,     // maximized MDI child; the active child is closed first
    Modal,        // modal dialog, freed when it returns
    ModalSobreFundo // modal over the dimmed backdrop, freed when it returns
};

// Creates the window of one group-bar button. MDI children are any widget;
// the modal modes need a QDialog.
using FabricaJanela = std::function<QWidget *(QWidget *pai)>;
// Button object name -> factory. Buttons with no factory are shown disabled.
using FabricasJanelas = std::map<QString, FabricaJanela>;

// The main MDI window: status bar, header with "Sair", and the group bar that
// opens every other top-level window.
class TFrmPrincipalRS : public QMainWindow {
    Q_OBJECT
public:
    TFrmPrincipalRS(Tdm &dm, QStringList argumentos, FabricasJanelas fabricas, QWidget *pai = nullptr);
    ~TFrmPrincipalRS() override;

    QMdiArea *areaMdi() const { return mdi_; }
    QToolBox *barraDeGrupos() const { return barraDeGrupos_; }
    QToolButton *botao(const QString &nomeObjeto) const;
    QLabel *painelStatus(int i) const { return paineis_.at(static_cast<std::size_t>(i)); }
    ModoAbertura modoDe(const QString &nomeObjeto) const;
    // The program's one focus highlighter and one flat look, for every window.
    TEvFocusColor *realceDeFoco() const;
    TEvXPStyle *estiloXP() const;

    // Opens the window of a group-bar button as its mode says.
    void abreJanela(const QString &nomeObjeto);
    // "Sair": closes the active child, or the program when none is open.
    void sair();

    static QString VersaoExe();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void montaBarraDeGrupos();
    void FormCreate();
    void FormShow();

    Tdm &dm_;
    QStringList argumentos_;
    FabricasJanelas fabricas_;
    QMdiArea *mdi_ = nullptr;
    QToolBox *barraDeGrupos_ = nullptr;
    std::vector<QLabel *> paineis_;
    std::map<QString, QToolButton *> botoes_;
    std::map<QString, ModoAbertura> modos_;
    bool mostrada_ = false;
    QPointer<TEvFocusColor> realceDeFoco_;
    QPointer<TEvXPStyle> estiloXP_;
};

} // namespace qorva
