#pragma once

#include "ConfiguracaoLicitaCon.h"
#include "JanelaExportacao.h"
#include "TdmLicitacon.h"

#include <functional>
#include <memory>

class QStandardItemModel;

namespace Ui {
class TfrmGeraArquivoTXTLicitaCon;
}

namespace qorva {

class Tdm;

// The LicitaCon export window: entity or group, end date and output folder;
// runs the export on its own data module and shows the status list, the
// progress and the findings.
class TfrmGeraArquivoTXTLicitaCon : public exportacao::JanelaExportacao {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXTLicitaCon(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXTLicitaCon() override;

    Ui::TfrmGeraArquivoTXTLicitaCon *ui() const { return ui_.get(); }
    licitacon::TdmLicitacon &dmLicitacon() { return *_dmLicitacon; }

    // Opens the sent-items window over the scope; replaceable so that tests
    // need no modal window. While it is not set the unlock button stays disabled.
    std::function<void(const exportacao::FiltroEmpresa &escopo)> abreSelecaoLicit;
    // The generators the run calls; the program's own unless replaced.
    const licitacon::RegistroGeradoresLicitaCon *registroGeradores =
        &licitacon::RegistroGeradoresLicitaCon::padrao();

    // The parameter row as read when the window was shown.
    const licitacon::ParametrosLicitaCon &parametros() const { return parametros_; }
    // The status pane's share of the splitter, in percent.
    int percentualDivisor() const { return percentual_; }
    void definePercentualDivisor(int percentual);

    void FormShow() override;
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void btnLiberarClick();
    void btnAbrirClick();
    void cbGeraLicitaconPorChange();
    // The printed problem list, in the report preview.
    void ImprimirErro();

protected:
    bool event(QEvent *e) override;

private:
    void gravaConfiguracao() override;
    void pedeParada() override;
    // Closed once the run has ended.
    void fechamentoDuranteExecucao() override;
    exportacao::CabecalhoRelErros cabecalhoRelErros() override;

    // What the run shows beyond the common panel.
    void limpaAchados() override;
    void linhaStatus(int indice, const exportacao::LinhaStatus &linha) override;
    void achado(const exportacao::Achado &achado) override;

    bool existeEscopo(bool grupo, const QString &codigo);
    // The request of the widgets: the scope's code, the end date, the folder.
    licitacon::PedidoLicitaCon pedido(bool grupo) const;

    std::unique_ptr<Ui::TfrmGeraArquivoTXTLicitaCon> ui_;
    std::unique_ptr<licitacon::TdmLicitacon> _dmLicitacon;
    QStandardItemModel *modeloErros_ = nullptr;
    licitacon::ParametrosLicitaCon parametros_;
    int percentual_ = 100;
    bool fecharAoTerminar_ = false;
};

} // namespace qorva
