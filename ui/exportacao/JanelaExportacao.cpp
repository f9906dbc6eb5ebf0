/*
 * Drives an export window around a run: it wires the form's controls, guards showing and closing,
 * and passes what the run reports on to painel_. A derived window must call ligaControles before
 * anything else here uses painel_, entidade_, grupo_ or erros_. Clicks and close requests made
 * during a run arrive through processaEventos, and closeEvent relies on executando_ being set for
 * as long as the run lasts.
 */
#include "JanelaExportacao.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "DialogosQt.h"
#include "DestinoMensagens.h"
#include "PastaUsuario.h"
#include "RelErros.h"
#include "Visualizacao.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace qorva::exportacao {

// dm is kept by reference and read by the search lambdas only when they are called, so it must
// outlive the window.
JanelaExportacao::JanelaExportacao(Tdm &dm, QWidget *parent)
    : QWidget(parent), dm_(dm), arquivoConfiguracao_(arquivoQorvaParam())
{
    escolhePasta = EscolhePasta;
    abreComSistema = abreComDesktop;
    escolheEntidade = [this](QWidget *pai) { return PesquisaEntidade(dm_.Conexao(), pai); };
    escolheGrupo = [this](QWidget *pai) { return PesquisaGrupo(dm_.Conexao(), pai); };
    executaPrograma = [](const QString &programa, const QStringList &argumentos) {
        return ExecutaPrograma(programa, argumentos);
    };
}

void JanelaExportacao::ligaControles(const ControlesJanela &c)
{
    painel_ = PainelExecucao(c.painel);
    entidade_ = CampoEscopo(CampoEscopo::Tipo::Entidade, c.empresa, c.nomeEmpresa);
    grupo_ = CampoEscopo(CampoEscopo::Tipo::Grupo, c.grupo, c.nomeGrupo);
    erros_ = c.erros;
    connect(c.pesquisaEmpresa, &QAbstractButton::clicked, this, &JanelaExportacao::btnEntidadeClick);
    connect(c.pesquisaGrupo, &QAbstractButton::clicked, this, &JanelaExportacao::spGrupoClick);
    // editingFinished comes on Enter as well as on loss of focus, so the code is looked up in both
    // cases.
    connect(c.empresa, &QLineEdit::editingFinished, this, [this] { edEmpresaExit(); });
    connect(c.grupo, &QLineEdit::editingFinished, this, [this] { edgrupoExit(); });
    connect(c.painel.lista, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) {
        lstStatusDblClick();
    });
}

void JanelaExportacao::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!mostrada_) {
        // Set before the call, so a show event that arrives while primeiraExibicao is running does
        // not start it again.
        mostrada_ = true;
        primeiraExibicao();
    }
}

void JanelaExportacao::gravaConfiguracaoAvisando()
{
    try {
        gravaConfiguracao();
    } catch (const ErroAplicacao &e) {
        MostraMensagem(e.mensagem(), TipoMensagem::Aviso);
    }
}

void JanelaExportacao::closeEvent(QCloseEvent *e)
{
    // The run processes events between files: the window stays until it ends.
    if (executando_) {
        fechamentoDuranteExecucao();
        e->ignore();
        return;
    }
    // Settings are read on the first show; a window closed without being shown has read none and
    // so writes none back.
    if (mostrada_)
        gravaConfiguracaoAvisando();
    QWidget::closeEvent(e);
    fechada();
}

void JanelaExportacao::paraExecucao()
{
    // The request is made even with no run in progress; only the caption depends on executando_.
    pedeParada();
    if (executando_)
        painel_.mostraParando();
    QCoreApplication::processEvents();
}

void JanelaExportacao::btnEntidadeClick()
{
    if (escolheEntidade) {
        entidade_.aplica(escolheEntidade(this));
        // Also reached when the search is cancelled: aplica takes the empty result and keeps the
        // fields as they were.
        escolhaFeita();
    }
}

void JanelaExportacao::spGrupoClick()
{
    if (escolheGrupo) {
        grupo_.aplica(escolheGrupo(this));
        escolhaFeita();
    }
}

void JanelaExportacao::edEmpresaExit() { entidade_.sai(dm_.Conexao(), [this] { btnEntidadeClick(); }); }

void JanelaExportacao::edgrupoExit() { grupo_.sai(dm_.Conexao(), [this] { spGrupoClick(); }); }

void JanelaExportacao::escolhePastaPara(QLineEdit *ed)
{
    if (!escolhePasta)
        return;
    const QString pasta = escolhePasta(this, ed->text());
    if (!pasta.isEmpty())
        ed->setText(comSeparadorFinal(pasta));
}

void JanelaExportacao::mostraErros(const QStringList &linhas)
{
    erros_->setPlainText(linhas.join(QLatin1Char('\n')));
}

void JanelaExportacao::imprimeErros(const QString &semErros)
{
    // A memo holding only blanks or line breaks counts as having no findings.
    if (erros_->toPlainText().trimmed().isEmpty()) {
        MostraMensagem(semErros, TipoMensagem::Informacao);
        return;
    }
    imprimeRelErros();
}

void JanelaExportacao::imprimeRelErros()
{
    ImprimeRelatorio(RelatorioErros(cabecalhoRelErros(), erros_->toPlainText()), this);
}

void JanelaExportacao::lstStatusDblClick()
{
    abreNoEditor(painel_.arquivoAtual(), executaPrograma, abreComSistema);
}

// --- What the run shows ------------------------------------------------------

void JanelaExportacao::inicioExecucao()
{
    // Old rows must go before the new run reports, because linhaStatus reuses a row with the same
    // index and keeps its file name. The repaint draws the emptied window without waiting for the
    // event loop.
    painel_.limpa();
    limpaAchados();
    repaint();
}

void JanelaExportacao::linhaStatus(int indice, const LinhaStatus &linha) { painel_.linhaStatus(indice, linha); }

void JanelaExportacao::progressoArquivo(int posicao, int maximo) { painel_.progressoArquivo(posicao, maximo); }

void JanelaExportacao::progressoGeral(int posicao, int maximo) { painel_.progressoGeral(posicao, maximo); }

void JanelaExportacao::legenda(const QString &texto) { painel_.mostraLegenda(texto); }

void JanelaExportacao::processaEventos() { QCoreApplication::processEvents(); }

} // namespace qorva::exportacao
