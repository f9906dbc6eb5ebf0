#pragma once

#include "ParametrosQorva.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TFrmParametros;
}

namespace qorva {

class Tdm;

// The module's parameter row, edited in a modal window.
class TFrmParametros : public QDialog {
    Q_OBJECT
public:
    explicit TFrmParametros(Tdm &dm, QWidget *parent = nullptr);
    ~TFrmParametros() override;

    // The folder picker; replaceable so tests need no file dialog.
    std::function<QString(QWidget *, const QString &atual)> escolhePasta;

    Ui::TFrmParametros *ui() const { return ui_.get(); }

    void btnAbrirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void SpeedButtonAjudaArqAuxClick();

private:
    void FormCreate();
    exportacao::LinhaParametros linhaDaTela() const;

    Tdm &dm_;
    std::unique_ptr<Ui::TFrmParametros> ui_;
    exportacao::LinhaParametros original_;
};

} // namespace qorva
