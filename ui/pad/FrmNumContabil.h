#pragma once

#include "PainelExecucao.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qorva {

class Tdm;

// "NÚMERO DE CONTROLE CONTÁBIL SIAPC": renumbers the accounting sequence of
// one month for an entity or a group; the program ends once it is done.
class TFrmNumContabil : public QDialog {
    Q_OBJECT
public:
    explicit TFrmNumContabil(Tdm &dm, QWidget *parent = nullptr);

    // Ends the program after a renumbering; replaceable in tests.
    std::function<void()> encerraPrograma;
    // The search windows; replaceable in tests.
    std::function<std::optional<exportacao::Escolha>(QWidget *)> pesquisaEntidade, pesquisaGrupo;

    QComboBox *ComboMes = nullptr;
    QComboBox *cbSeqPadPor = nullptr;
    QGroupBox *PAINELEMPRESA = nullptr;
    QLineEdit *edEmpresa = nullptr;
    QToolButton *btnEntidade = nullptr;
    QLabel *lblNome = nullptr;
    QGroupBox *PAINELGRUPO = nullptr;
    QLineEdit *edgrupo = nullptr;
    QToolButton *spGrupo = nullptr;
    QLabel *LBLGRUPO = nullptr;
    QProgressBar *ProgTotal = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    void cbSeqPadPorChange();
    void edEmpresaExit();
    void edgrupoExit();
    void btnEntidadeClick();
    void spGrupoClick();
    void BtnCancelClick();
    void BtnOkClick();

private:
    bool porGrupo() const;

    Tdm &dm_;
    int Mes = 0; // the reference month, 1 to 12
    exportacao::CampoEscopo campoEmpresa_, campoGrupo_;
};

} // namespace qorva
