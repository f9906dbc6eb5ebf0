#pragma once

#include "Enviados.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qorva {

class Tdm;
class TEvDateEdit;

namespace licitacon {
class ModeloEnviados;
}

// The procurements and contracts already sent to the court: search them,
// mark a procurement by a click on its flag, unlock a row so that the next
// run exports it again.
class TFrmSelecaoLicit : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelecaoLicit(Tdm &dm, QWidget *parent = nullptr);
    ~TFrmSelecaoLicit() override;

    // The entity scope handed over by the export window; none: every entity.
    std::optional<exportacao::FiltroEmpresa> _empresa;

    licitacon::SelecaoLicit &dados() { return dados_; }

    QLabel *pTitulo;
    QTabWidget *RzPageControl1;
    // Procurement tab.
    QLineEdit *edCodTCE, *edtlicitacao, *edAno, *edModalidade, *edProcAdm, *MaskEdit1, *edDesc;
    QComboBox *cboModalidade, *cboSituacao;
    TEvDateEdit *DtEnvioDe, *DtEnvioAte;
    QPushButton *btnPesquisa;
    QTableView *DBGrid3;
    QMenu *PopupLic;
    QAction *MenuItem3;
    // Contract tab.
    QLineEdit *edContrato, *MaskEdit4, *MaskEdit9;
    TEvDateEdit *DtEnvioDe1, *DtEnvioAte1;
    QPushButton *btnPesquisaC;
    QTableView *DBGrid1;
    QMenu *PopupCon;
    QAction *MenuItem1;
    QPushButton *BitBtn2;

    void FormShow();
    void btnPesquisaClick();
    void btnPesquisaCClick();
    void edtlicitacaoExit(QLineEdit *edit);
    void edContratoExit();
    void DBGrid3CellClick(const QModelIndex &indice);
    void DBGrid1CellClick(const QModelIndex &indice);
    void MenuItem3Click();
    void MenuItem1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    // The search fields and grid of each tab, and the wiring of the controls.
    QWidget *abaLicitacao();
    QWidget *abaContrato();
    void ligaControles();
    int exercicio();
    void recarrega();

    Tdm &dm_;
    licitacon::SelecaoLicit dados_;
    licitacon::ModeloEnviados *modeloLic_ = nullptr;
    licitacon::ModeloEnviados *modeloCon_ = nullptr;
    bool mostrada_ = false;
};

} // namespace qorva
