#pragma once

#include "UnidadesMedida.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QStyledItemDelegate;

namespace qorva {

class Tdm;

namespace licitacon {
class ModeloUnidades;
}

// Typed letters a to z become capitals; everything else passes unchanged.
QString MaiusculasDigitadas(const QString &texto);

// The unit-of-measure register: the court's code of each unit of the suite's
// register, typed in the grid and saved with "Gravar".
class TFrmCadastroMaterial : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadastroMaterial(Tdm &dm, QWidget *parent = nullptr);
    ~TFrmCadastroMaterial() override;

    licitacon::CadastroMaterial &dados() { return dados_; }

    QComboBox *CbFiltro;
    QLineEdit *EdFiltro;
    QPushButton *BtFiltrar;
    QTableView *Dbxml;
    QPlainTextEdit *Memo1;
    QPushButton *BtnConfirma;
    QPushButton *BtnFechar;

    void FormShow();
    void BtFiltrarClick();
    void BtnConfirmaClick();
    void BtnFecharClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void AbreTabela_CadastroMaterial();

    licitacon::CadastroMaterial dados_;
    licitacon::ModeloUnidades *modelo_ = nullptr;
    QStyledItemDelegate *delegado_ = nullptr;
    bool mostrada_ = false;
};

} // namespace qorva
