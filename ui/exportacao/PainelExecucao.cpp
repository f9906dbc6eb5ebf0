/*
 * Shows a run's progress in a list and two gauges, opens a listed file and checks the entity and
 * group codes. The list itself holds state between calls: linhaStatus stores a row's state under
 * Qt::UserRole and its path in column 4, progressoArquivo reads the first and arquivoAtual the
 * second. CampoEscopo fills a code and its name from a search's pick, through aplica, or from
 * typed text that sai looks up.
 */
#include "PainelExecucao.h"

#include "Configuracao.h"
#include "EDateEd.h"
#include "funcoes.h"
#include "EGauge.h"
#include "EscopoExportacao.h"
#include "ArquivoIni.h"
#include "DestinoMensagens.h"
#include "Pesquisas.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>

namespace qorva::exportacao {

// The state's number indexes both arrays, so a new state needs a colour and a mark at the same
// position in each.
QIcon iconeEstado(EstadoArquivo estado)
{
    static const QColor cores[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25),
                                   QColor(0x90, 0x90, 0x90), QColor(0x4A, 0x14, 0x8C)};
    static const char *marcas[] = {"!", "\u2713", "\u2026", "\u2013", "\u2715"};
    const int i = static_cast<int>(estado);
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cores[i]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(marcas[i]));
    p.end();
    return QIcon(px);
}

QString comSeparadorFinal(const QString &pasta)
{
    return QDir::toNativeSeparators(SemSeparadorFinal(pasta)) + QDir::separator();
}

PainelExecucao::PainelExecucao(const Controles &c) : c_(c)
{
    // The legend covers states 0 to 3; iconeEstado can also draw state 4, which gets no legend
    // entry here.
    for (int i = 0; i < 4; ++i) {
        const auto estado = static_cast<EstadoArquivo>(i);
        if (c_.imagens[i])
            c_.imagens[i]->setPixmap(iconeEstado(estado).pixmap(16, 16));
        if (c_.textos[i])
            c_.textos[i]->setText(legendaEstado(estado));
    }
    for (TEvGauge *g : {c_.todos, c_.parte}) {
        g->setAutoSize(false);
        g->setGaugeStyle(TEvGaugeStyle::gsBar);
        g->setColor(Qt::white);
        g->setBoxColor(QColor(0x7F, 0xC4, 0xD0));
        g->setShowPercent(true);
        g->Initialize(0, 1);
    }
}

void PainelExecucao::limpa()
{
    c_.lista->clear();
    c_.todos->setProgress(0);
    c_.parte->setProgress(0);
    c_.legenda->clear();
}

void PainelExecucao::linhaStatus(int indice, const LinhaStatus &linha)
{
    // A missing index appends a row at the end, so indices must arrive in order from 0: on an
    // empty list, index 5 would create row 0, and a second call with 5 would add another row.
    QTreeWidgetItem *item = c_.lista->topLevelItem(indice);
    if (!item) {
        item = new QTreeWidgetItem(c_.lista);
        item->setText(0, linha.arquivo);
        c_.lista->scrollToItem(item);
    }
    item->setIcon(0, iconeEstado(linha.estado));
    item->setToolTip(0, legendaEstado(linha.estado));
    item->setData(0, Qt::UserRole, static_cast<int>(linha.estado));
    if (linha.detalhada) {
        item->setText(1, QString::number(linha.linhas));
        item->setText(2, linha.dataTexto());
        item->setText(3, linha.tamanho);
        item->setText(4, QDir::toNativeSeparators(linha.caminho));
    } else {
        item->setText(1, QString()); // not the count shown while the file was written
    }
    // A file that could not be written says why in its row.
    if (linha.estado == EstadoArquivo::FalhaGravacao) {
        // Column 4 now holds the reason instead of a path, so arquivoAtual normally finds no such
        // file and a double click opens nothing.
        item->setText(4, linha.falha);
        for (int c = 0; c < item->columnCount(); ++c)
            item->setToolTip(c, linha.falha);
    }
}

namespace {

// A maximum of 0 or less becomes a range of 0 to 1. With 30 of 120 and then 60 of 120, the second
// call only moves the position.
void mostra(TEvGauge *g, int posicao, int maximo)
{
    // The gauge starts over only when its range changes.
    const int m = std::max(1, maximo);
    if (g->MaxValue() != m || g->MinValue() != 0)
        g->Initialize(0, m);
    g->setProgress(posicao);
}

} // namespace

void PainelExecucao::progressoArquivo(int posicao, int maximo)
{
    // With no known maximum the gauge stays at 0, since a position of 500 would not fit the range
    // 0 to 1; the row below can still show 500.
    mostra(c_.parte, maximo > 0 ? posicao : 0, maximo);
    // The row of the file being written shows how far it has come.
    const int n = c_.lista->topLevelItemCount();
    if (n > 0 && posicao > 0) {
        QTreeWidgetItem *item = c_.lista->topLevelItem(n - 1);
        // The last row may already be finished, and then it keeps its final count.
        if (item->data(0, Qt::UserRole).toInt() == static_cast<int>(EstadoArquivo::Preenchendo))
            item->setText(1, QString::number(posicao));
    }
}

void PainelExecucao::progressoGeral(int posicao, int maximo) { mostra(c_.todos, posicao, maximo); }

void PainelExecucao::mostraLegenda(const QString &texto)
{
    c_.legenda->setText(texto);
    c_.legenda->repaint();
}

void PainelExecucao::mostraParando()
{
    c_.legenda->setText(QStringLiteral("Cancelando: a geração para ao terminar o arquivo em andamento..."));
    c_.legenda->repaint();
}

QString PainelExecucao::arquivoAtual() const
{
    const QTreeWidgetItem *item = c_.lista->currentItem();
    if (!item)
        return {};
    const QString arquivo = item->text(4).trimmed();
    return arquivo.isEmpty() || !QFileInfo::exists(arquivo) ? QString() : arquivo;
}

void abreNoEditor(const QString &arquivo,
                  const std::function<bool(const QString &programa, const QStringList &argumentos)> &executa,
                  const std::function<bool(const QString &arquivo)> &abreComSistema)
{
    if (arquivo.isEmpty())
        return;
    const ArquivoIni kvol = ArquivoIni::carrega(achaArquivoSemCaixa(pastaDoPrograma(), QStringLiteral("KVOL.INI")));
    const QString editor = kvol.valor(QStringLiteral("QORVA"), QStringLiteral("BLOCO_NOTAS")).trimmed();
    // A setting that is empty or names a missing program falls through to the desktop's handler;
    // once an editor is found, that handler is not tried, whatever executa returns.
    if (!editor.isEmpty() && QFileInfo::exists(editor)) {
        if (executa)
            executa(editor, {QDir::toNativeSeparators(arquivo)});
        return;
    }
    // No editor of the suite here: a double click still shows the file.
    if (abreComSistema)
        abreComSistema(arquivo);
}

void RecusaDiaInexistente(TEvDateEdit *edit)
{
    edit->setRecusaDiaInexistente(true);
    QObject::connect(edit, &TEvDateEdit::OnDateError, edit, [edit] {
        // The reason is captured now, so the delayed message still tells this error's reason if
        // the field changes in the meantime.
        const QString motivo = edit->MotivoRecusa().isEmpty() ? QStringLiteral("Data inválida!") : edit->MotivoRecusa();
        // Told once the focus is back in the field, not while it is leaving.
        QTimer::singleShot(0, edit, [motivo] { MostraMensagem(motivo, TipoMensagem::Aviso); });
    });
}

bool abreComDesktop(const QString &arquivo) { return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); }

std::optional<Escolha> PesquisaEntidade(db::Conexao &db, QWidget *pai)
{
    TFrmPesquisaEmpresa p(db, pai);
    // Any result other than 1 counts as no pick. The values come from the dialog's own data, so
    // they are read while p still exists.
    if (p.exec() != 1)
        return std::nullopt;
    return Escolha{p.cdsLocEmpresa().texto(QStringLiteral("EMPRESA")), p.cdsLocEmpresa().texto(QStringLiteral("NOME"))};
}

std::optional<Escolha> PesquisaGrupo(db::Conexao &db, QWidget *pai)
{
    TFLocalizaEmpGrupo p(db, pai);
    if (p.exec() != 1)
        return std::nullopt;
    return Escolha{p.cdsLocGrupo().texto(QStringLiteral("GRUPO")), p.cdsLocGrupo().texto(QStringLiteral("DESCRICAO"))};
}

void CampoEscopo::aplica(const std::optional<Escolha> &escolha)
{
    if (escolha) {
        codigo_->setText(escolha->codigo);
        nome_->setText(escolha->nome);
    }
    if (codigo_->isEnabled())
        codigo_->setFocus();
}

void CampoEscopo::sai(db::Conexao &db, const std::function<void()> &pesquisa)
{
    const QString codigo = codigo_->text().trimmed();
    if (codigo.isEmpty()) {
        nome_->clear();
        return;
    }
    const bool entidade = tipo_ == Tipo::Entidade;
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    std::optional<EscopoRegistrado> r;
    // Text such as "12a" or "99999999999" fails toInt, so no query is made and it is treated like
    // an unknown code.
    if (ok)
        r = BuscaEscopo(db, {entidade ? TipoEscopo::Entidade : TipoEscopo::Grupo, numero});
    if (!r) {
        // Cleared before the search opens: cancelling leaves both fields empty, and a further
        // editingFinished meanwhile stops at the empty-code check instead of searching again.
        codigo_->clear();
        nome_->clear();
        if (pesquisa)
            pesquisa();
        return;
    }
    nome_->setText(r->nome);
    // Only an entity is checked for a type; the warning leaves its code and name in place.
    if (entidade && !r->tipo)
        destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"),
                            QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu "
                                           "\"Cadastro Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE "
                                           "ENTIDADE\""),
                            BotaoMensagem::Ok);
}

} // namespace qorva::exportacao
