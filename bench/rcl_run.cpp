// Development tool: the current-net-revenue annex of one month for a suite
// folder (KVOL.INI and the databases), printed line by line; optionally the
// statements as sent and the month listing of revenue entries. With
// --imprime the month is computed, stored and printed as the twelve-month
// annex into a PDF or spreadsheet file, or its model as text (--texto);
// --cria-xml-pi stores the PI link file.

#include "AnexoRcl.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Encerramento.h"
#include "LinhaDeComando.h"
#include "Montagem.h"
#include "Saidas.h"
#include "TextoRelatorio.h"

#include <QGuiApplication>
#include <QStringList>

#include <optional>

using namespace qorva;
using linha::err;
using linha::out;

namespace {

int usage(const QString &problem)
{
    return linha::uso(problem, QStringLiteral("Uso: rcl_run --home PASTA --mes MM [--layout N|S] [--divisor 1|1000] "
                                              "[--salvar] [--sql] [--listagem MM] [--imprime (--pdf ARQUIVO | --xlsx ARQUIVO | --texto ARQUIVO) "
                                              "[--nota] [--errata]] | --home PASTA --cria-xml-pi"));
}

// "6" and "06" are June; anything else is left for the engine to refuse.
QString mesDoisDigitos(const QString &mes)
{
    bool ok = false;
    const int n = mes.toInt(&ok);
    return ok && mes.size() <= 2 && n >= 1 && n <= 12 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : mes;
}

QString valor(const Decimal &v, int casas = 2) { return v.formata(casas, QLatin1Char(',')); }

// A statement as sent, and its bound values (link lists, months) in order.
void imprimeInstrucao(const db::Sql &instrucao)
{
    out(instrucao.texto() + QLatin1Char(';'));
    if (instrucao.valores().empty())
        return;
    QStringList valores;
    for (const db::Valor &v : instrucao.valores()) {
        if (const auto *t = std::get_if<QString>(&v))
            valores << QLatin1Char('\'') + *t + QLatin1Char('\'');
        else if (const auto *n = std::get_if<qint64>(&v))
            valores << QString::number(*n);
        else
            valores << QStringLiteral("?");
    }
    out(QStringLiteral("-- valores: ") + valores.join(QStringLiteral(", ")));
}

struct Opcoes {
    QString home, mes, layout = QStringLiteral("N"), listagem, pdf, xlsx, texto;
    int divisor = 1;
    bool salvar = false, sql = false, imprime = false, nota = false, errata = false, criaXmlPi = false;
};

// The options read; the usage's exit code when one is unknown or they do not go together.
std::optional<int> leOpcoes(const QStringList &args, Opcoes &o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--home"))
            o.home = value();
        else if (a == QLatin1String("--mes"))
            o.mes = mesDoisDigitos(value());
        else if (a == QLatin1String("--layout"))
            o.layout = value();
        else if (a == QLatin1String("--divisor"))
            o.divisor = value().toInt();
        else if (a == QLatin1String("--salvar"))
            o.salvar = true;
        else if (a == QLatin1String("--sql"))
            o.sql = true;
        else if (a == QLatin1String("--listagem"))
            o.listagem = mesDoisDigitos(value());
        else if (a == QLatin1String("--imprime"))
            o.imprime = true;
        else if (a == QLatin1String("--pdf"))
            o.pdf = value();
        else if (a == QLatin1String("--xlsx"))
            o.xlsx = value();
        else if (a == QLatin1String("--texto"))
            o.texto = value();
        else if (a == QLatin1String("--nota"))
            o.nota = true;
        else if (a == QLatin1String("--errata"))
            o.errata = true;
        else if (a == QLatin1String("--cria-xml-pi"))
            o.criaXmlPi = true;
        else
            return usage(QStringLiteral("Opção desconhecida: %1").arg(a));
    }
    if (o.criaXmlPi)
        return o.home.isEmpty() ? std::optional<int>(usage(QStringLiteral("Informe --home."))) : std::nullopt;
    if (o.home.isEmpty() || (o.mes.isEmpty() && o.listagem.isEmpty()))
        return usage(QStringLiteral("Informe --home e --mes (ou --listagem)."));
    const int arquivos = int(!o.pdf.isEmpty()) + int(!o.xlsx.isEmpty()) + int(!o.texto.isEmpty());
    if (o.imprime && (o.mes.isEmpty() || arquivos != 1))
        return usage(QStringLiteral("--imprime pede --mes e um arquivo: --pdf ou --xlsx."));
    if (!o.imprime && (arquivos > 0 || o.nota || o.errata))
        return usage(QStringLiteral("--pdf, --xlsx, --nota e --errata valem com --imprime."));
    if (o.layout != QLatin1String("N") && o.layout != QLatin1String("S"))
        return usage(QStringLiteral("Layout inválido: %1 (use N ou S).").arg(o.layout));
    if (o.divisor != 1 && o.divisor != 1000)
        return usage(QStringLiteral("Divisor inválido (use 1 ou 1000)."));
    return std::nullopt;
}

// The engine over the suite opened, its programs' folder the suite's.
rcl::TDM_RREO_ANEXO3 motorDe(Tdm &dm, rcl::PedidoRcl pedido)
{
    pedido.pastaPrograma = pastaDoPrograma();
    return rcl::TDM_RREO_ANEXO3(dm.Conexao(), rcl::conexaoAnteriorDe(dm), pedido);
}

int criaXmlPi(Tdm &dm)
{
    rcl::PedidoRcl pedido;
    pedido.mes = 12;
    pedido.layout = rcl::Layout::Tribunal;
    pedido.apaga = false;
    rcl::TDM_RREO_ANEXO3 motor = motorDe(dm, pedido);
    motor.CRIA_XML_PI();
    return 0;
}

void imprimeLinhas(const rcl::LinhasRcl &linhas)
{
    for (const rcl::LinhaRcl &l : linhas) {
        const bool meses = l.FILTRO == QLatin1String("MES");
        QStringList campos{QString::number(l.CODIGO), l.DESCRICAO};
        for (int k = 1; k <= 12; ++k)
            campos << valor(l.mes(k), meses ? 0 : 2);
        campos << valor(l.TOTAL) << valor(l.DOT_ATUAL);
        out(campos.join(QLatin1Char('\t')));
    }
}

// The month computed (stored and printed as asked) and its lines written;
// 2 when the engine refused, 1 when it failed.
int calculaMes(const Opcoes &o, rcl::TDM_RREO_ANEXO3 &motor)
{
    bool impresso = false;
    motor.imprime = [&](const relatorio::Relatorio &r) {
        if (!o.texto.isEmpty()) {
            impresso = linha::gravaTextoDoRelatorio(r, o.texto);
            return;
        }
        const relatorio::RelatorioMontado m = relatorio::Monta(r);
        if (!o.pdf.isEmpty())
            relatorio::GravaPdf(m, o.pdf);
        else
            relatorio::GravaPlanilha(m, o.xlsx, {});
        impresso = true;
    };
    if (o.sql)
        motor.aoEnviar = [](int linha, bool atual, const db::Sql &instrucao) {
            out(QStringLiteral("-- linha %1, %2").arg(linha).arg(atual ? QStringLiteral("exercício atual")
                                                                        : QStringLiteral("exercício anterior")));
            imprimeInstrucao(instrucao);
        };
    // The printed annex is that of the stored month.
    switch (motor.CALCULA_ANEXO3(o.imprime, QString(), !(o.salvar || o.imprime))) {
    case rcl::ResultadoRcl::Recusado:
        return 2;
    case rcl::ResultadoRcl::Falhou:
        return 1;
    case rcl::ResultadoRcl::Calculado:
        break;
    }
    if (o.imprime && !impresso)
        return 1; // the failure was shown
    imprimeLinhas(motor.linhas());
    return 0;
}

void listaMes(const Opcoes &o, Tdm &dm, const rcl::TDM_RREO_ANEXO3 &motor)
{
    const db::Sql texto = motor.RETORNA_RCL(o.listagem.toInt());
    if (o.sql)
        imprimeInstrucao(texto);
    out(QStringLiteral("NLANC\tCODRE\tFICHA\tNOMRE\tREALIZADA"));
    dm.Conexao().paraCada(texto, [](const db::Registro &r) {
        out(QStringList{r.texto(0), r.texto(1), r.texto(2), r.texto(3), valor(r.decimal(4))}.join(QLatin1Char('\t')));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: a request to end leaves no file half written.
    encerramento::instala();
    linha::semTela();
    QGuiApplication app(argc, argv);
    Opcoes o;
    if (const std::optional<int> uso = leOpcoes(app.arguments().mid(1), o))
        return *uso;
    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(o.home);
        if (o.criaXmlPi)
            return criaXmlPi(dm);
        rcl::PedidoRcl pedido;
        // A text that is not a number is month 0, which the engine refuses.
        pedido.mes = (o.mes.isEmpty() ? o.listagem : o.mes).toInt();
        pedido.layout = o.layout == QLatin1String("S") ? rcl::Layout::Stn : rcl::Layout::Tribunal;
        pedido.divisor = o.divisor;
        pedido.notaExp = o.nota;
        pedido.errata = o.errata;
        rcl::TDM_RREO_ANEXO3 motor = motorDe(dm, pedido);
        if (!o.mes.isEmpty())
            if (const int codigo = calculaMes(o, motor); codigo != 0)
                return codigo;
        if (!o.listagem.isEmpty())
            listaMes(o, dm, motor);
        return 0;
    });
}
