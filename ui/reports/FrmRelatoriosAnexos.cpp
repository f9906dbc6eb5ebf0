/*
 * Builds three annex windows on one base class, each registering titles together with the
 * functions that produce their reports. Such a function receives the context of the request,
 * calculates the figures, lays them out and fills the header last. The third window adds a tab of
 * typed parameters: they are loaded at the end of its constructor, read straight from the fields
 * whenever the annex runs, and written back to the settings file on closing.
 */
#include "FrmRelatoriosAnexos.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "ENumEd.h"
#include "DestinoMensagens.h"
#include "RelatoriosAnexos.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qorva {

using namespace relatorios;

TFrmRelSaude::TFrmRelSaude(Tdm &dm, QWidget *parent)
    : TFrmAnexoSimples(dm, QStringLiteral("Anexos - Saúde"), parent)
{
    setObjectName(QStringLiteral("FrmRelSaude"));
    adicionaAnexo(QStringLiteral("ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)"),
                  [this](const ContextoAnexo &ctx) {
                      // RelatorioAnexo3 sets only the title, the period and the sections, so the
                      // header is filled on the finished report.
                      relatorio::Relatorio r = RelatorioAnexo3(CalculaAnexoSaude(ctx, servicos()), ctx.parametros());
                      preencheCabecalho(r, ctx);
                      return r;
                  });
}

TFrmRelEnsino::TFrmRelEnsino(Tdm &dm, QWidget *parent)
    : TFrmAnexoSimples(dm, QStringLiteral("Anexos - Ensino"), parent)
{
    setObjectName(QStringLiteral("FrmRelEnsino"));
    // The year is read at each call, not when the window is built: with 2024 chosen, the database
    // of 2023 is probed. The data module's connection is handed out only after the probe
    // succeeded, and the caller doesn't own it.
    conexaoAnterior = [this]() -> db::Conexao * {
        // Probed first: the data module's own opening warns about text files.
        if (!Tdm::AbreConexaoAnoAnterior(ano() - 1, QString()))
            return nullptr;
        return &dm_.ConexaoAnt();
    };
    adicionaAnexo(QStringLiteral("ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)"),
                  [this](const ContextoAnexo &ctx) {
                      relatorio::Relatorio r =
                          RelatorioAnexo1(CalculaAnexoEnsino1(ctx, servicos()), ctx.parametros());
                      preencheCabecalho(r, ctx);
                      return r;
                  });
    adicionaAnexo(QStringLiteral("ANEXO II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB"),
                  [this](const ContextoAnexo &ctx) {
                      // Works on a copy of the services, so only annex II gets the previous year's
                      // connection. The member is read at each run, which lets a function assigned
                      // after construction take effect.
                      relatorios::ServicosAnexo s = servicos();
                      s.anterior = conexaoAnterior;
                      relatorio::Relatorio r = RelatorioAnexo2(CalculaAnexoEnsino2(ctx, s), ctx.parametros());
                      preencheCabecalho(r, ctx);
                      return r;
                  });
}

namespace {

// The field belongs to its parent widget, which deletes it. It starts at 0, so reading it before
// any typing gives a number.
TEvNumEdit *campoValor(QWidget *pai, const QString &nome, int casas)
{
    auto *e = new TEvNumEdit(pai);
    e->setObjectName(nome);
    e->setDecimals(casas);
    e->setShowSeparator(false);
    e->setValue(0);
    MoveComSetas(e);
    return e;
}

double paraDouble(const Decimal &v) { return QString::fromStdString(v.emTexto()).toDouble(); }

// The detour through text rounds to a fixed number of places, so binary remainders of the double
// don't reach the Decimal: 1234.5 with two places becomes "1234.50". QString::number writes a
// point whatever the system's locale.
Decimal deDouble(double v, int casas)
{
    return Decimal::deTexto(QString::number(v, 'f', casas).toStdString());
}

} // namespace

// An empty path selects the default settings file. The order below matters: both sets of amount
// fields must exist before leConfiguracao runs at the end, because it writes through their
// pointers.
TFrmRelOutros::TFrmRelOutros(Tdm &dm, QWidget *parent, const QString &arquivoConfiguracao)
    : TFrmAnexoSimples(dm, QStringLiteral("Outros Anexos"), parent),
      arquivo_(arquivoConfiguracao.isEmpty() ? ArquivoConfiguracaoAnexo5() : arquivoConfiguracao)
{
    setObjectName(QStringLiteral("FrmRelOutros"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The base class has already placed its content widget in the layout. It is taken out before
    // it becomes a tab page, and the tab control takes its place in the window.
    layout()->removeWidget(conteudo());
    tabAnexos = conteudo();
    tabAnexos->setObjectName(QStringLiteral("tabAnexos"));
    PageControl1->addTab(tabAnexos, QStringLiteral("Anexos"));
    tabParam = new QWidget(PageControl1);
    tabParam->setObjectName(QStringLiteral("tabParam"));
    PageControl1->addTab(tabParam, QStringLiteral("Parâmetros"));
    layout()->addWidget(PageControl1);

    pgcParam = new QTabWidget(tabParam);
    tabParamAnexoV = new QWidget(pgcParam);
    tabParamAnexoV->setObjectName(QStringLiteral("tabParamAnexoV"));
    pgcParam->addTab(tabParamAnexoV, QStringLiteral("Anexo V"));
    (new QVBoxLayout(tabParam))->addWidget(pgcParam);

    edtHabitantes = campoValor(tabParamAnexoV, QStringLiteral("edtHabitantes"), 0);
    // Both lists run parallel to the amount arrays and need one entry for each of the kMesesAnexo5
    // positions; the thirteenth month comes last. The suffixes become part of the object names, so
    // changing one renames a field.
    static const char *const sufixos[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                                          "Ago", "Set", "Out", "Nov", "Dez", "13"};
    static const char *const rotulos[] = {"Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",
                                          "Junho",   "Julho",     "Agosto",   "Setembro", "Outubro",
                                          "Novembro", "Dezembro", "13º Subsídio"};
    // Creates one box of amounts and stores its fields in the given array by month index. The
    // caller still has to place the returned box in a layout.
    auto quadro = [&](const QString &titulo, const QString &coluna, std::array<TEvNumEdit *, kMesesAnexo5> &campos) {
        auto *g = new QGroupBox(titulo, tabParamAnexoV);
        auto *grade = new QGridLayout(g);
        for (int i = 0; i < kMesesAnexo5; ++i) {
            auto *e = campoValor(g, QStringLiteral("edt") + QString::fromLatin1(sufixos[i]) + coluna, 2);
            // Seven months go below one another, then a second pair of columns begins. September
            // has index 8, so its label lands in row 1, column 2 and its field in column 3.
            grade->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), g), i % 7, (i / 7) * 2);
            grade->addWidget(e, i % 7, (i / 7) * 2 + 1);
            campos[static_cast<std::size_t>(i)] = e;
        }
        return g;
    };
    auto *l = new QVBoxLayout(tabParamAnexoV);
    auto *linhaHab = new QHBoxLayout;
    linhaHab->addWidget(new QLabel(QStringLiteral("Número de Habitantes"), tabParamAnexoV));
    linhaHab->addWidget(edtHabitantes);
    linhaHab->addStretch(1);
    l->addLayout(linhaHab);
    l->addWidget(quadro(QStringLiteral("Subsídio Dep. Estadual RS (Quadro 1 - Coluna A)"), QStringLiteral("A"), edtA));
    l->addWidget(quadro(QStringLiteral("Subsídio Fixado - Vereador / 13º Subsídio (Quadro 1 - Coluna C)"),
                        QStringLiteral("C"), edtC));
    l->addStretch(1);

    adicionaAnexo(QStringLiteral("ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES"), [this](const ContextoAnexo &ctx) {
        // The period is checked already: the typed values are never refused.
        const auto vereadores = valida(dm_.Conexao(), PedidoVereadores{ctx.pedido(), parametrosVereadores()});
        // A refusal leaves as an exception with its message, so valor() is read only from an
        // accepted request.
        if (!vereadores.aceito())
            throw ErroAplicacao(vereadores.mensagem());
        relatorio::Relatorio r =
            RelatorioAnexo5(CalculaAnexoVereadores(vereadores.valor(), servicos()), ctx.parametros());
        preencheCabecalho(r, ctx);
        return r;
    });

    PageControl1->setCurrentWidget(tabAnexos);
    leConfiguracao();
}

// Reads the fields as they stand, saved or not. The population loses any fraction in the cast, and
// amounts are passed with four places, while gravaConfiguracao stores two.
ParametrosVereadores TFrmRelOutros::parametrosVereadores() const
{
    ParametrosVereadores v;
    v.habitantes = static_cast<qint64>(edtHabitantes->Value());
    for (std::size_t i = 0; i < kMesesAnexo5; ++i) {
        v.a[i] = deDouble(edtA[i]->Value(), 4);
        v.c[i] = deDouble(edtC[i]->Value(), 4);
    }
    return v;
}

void TFrmRelOutros::leConfiguracao()
{
    const ConfiguracaoAnexo5 c = LeConfiguracaoAnexo5(arquivo_);
    bool ok = false;
    const qint64 habitantes = c.habitantes.toLongLong(&ok);
    // Text that isn't a whole number counts as not kept, and so does zero. Someone who sets the
    // field to 0 and closes the window therefore finds the client record's population there at the
    // next opening.
    if (ok && habitantes != 0) {
        edtHabitantes->setValue(static_cast<double>(habitantes));
    } else {
        // None kept: the client record's population.
        const db::Registro &cliente = dm_.cliente();
        edtHabitantes->setValue(cliente.nulo(QStringLiteral("HABITANTES"))
                                    ? 0.0
                                    : static_cast<double>(cliente.inteiro(QStringLiteral("HABITANTES"))));
    }
    for (std::size_t i = 0; i < kMesesAnexo5; ++i) {
        edtA[i]->setValue(paraDouble(c.a[i]));
        edtC[i]->setValue(paraDouble(c.c[i]));
    }
}

// The population is stored as plain digits, the form leConfiguracao can parse. A number taken from
// the client record is stored too, so from then on the file's value is shown and later changes to
// that record are not.
void TFrmRelOutros::gravaConfiguracao()
{
    ConfiguracaoAnexo5 c;
    c.habitantes = QString::number(static_cast<qint64>(edtHabitantes->Value()));
    for (std::size_t i = 0; i < kMesesAnexo5; ++i) {
        c.a[i] = deDouble(edtA[i]->Value(), 2);
        c.c[i] = deDouble(edtC[i]->Value(), 2);
    }
    GravaConfiguracaoAnexo5(arquivo_, c);
}

void TFrmRelOutros::closeEvent(QCloseEvent *e)
{
    // Written at every close, changed or not; a file that cannot be written
    // is reported and the window still closes.
    try {
        gravaConfiguracao();
    } catch (const ErroAplicacao &erro) {
        destinoMensagens()->mostra(TipoMensagem::Erro, QStringLiteral("Erro"), erro.mensagem(), BotaoMensagem::Ok);
    }
    // Reached after a successful save and after a reported failure alike, so the base class still
    // handles the close.
    TFrmAnexoSimples::closeEvent(e);
}

} // namespace qorva
