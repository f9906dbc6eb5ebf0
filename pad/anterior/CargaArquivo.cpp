#include "CargaArquivo.h"

#include "TrataErro.h"

#include "LayoutsPAD.h"

#include <QDir>
#include <QSet>

#include <functional>
#include <stdexcept>

namespace qorva::pad {

namespace {

enum class Conversao {
    Codigo,  // as it stands
    Texto,   // blanks removed at both ends
    Inteiro, // a year
    Valor,   // a 13-character amount
};

struct Mapa {
    QString campo;  // of the layout
    QString coluna; // of the table
    Conversao conversao;
};

struct TipoCarga {
    QString arquivoLido;
    const LayoutPAD *layout = nullptr;
    QString tabela;
    QString colTipo, colEscopo;
    std::vector<Mapa> mapa;
    QStringList chave;               // columns of the map, besides type and scope
    std::optional<TabelaCodigo> codigo; // a code table
    // The trailing complement an older layout may lack ("0000" then).
    QString campoComplemento;
};

Mapa m(const char *campo, const char *coluna, Conversao c)
{
    return {QString::fromLatin1(campo), QString::fromLatin1(coluna), c};
}

TipoCarga tabelaCodigo(TabelaCodigo t, const QString &arquivo, const LayoutPAD &layout, std::vector<Mapa> mapa)
{
    const DefinicaoTabela &d = Definicao(t);
    TipoCarga k;
    k.arquivoLido = arquivo;
    k.layout = &layout;
    k.tabela = d.tabela;
    k.colTipo = d.colTipo;
    k.colEscopo = d.colEscopo;
    k.mapa = std::move(mapa);
    for (const QString &c : d.chave)
        if (c != d.colTipo && c != d.colEscopo)
            k.chave << c;
    k.codigo = t;
    return k;
}

std::optional<TipoCarga> tipoCarga(const QString &Arquivo)
{
    using C = Conversao;
    const QString a = Arquivo.toUpper();
    if (a == QLatin1String("ORGAO.TXT"))
        return tabelaCodigo(TabelaCodigo::Orgao, Arquivo, LayoutORGAO(),
                            {m("ANO", "ORGANO", C::Inteiro), m("ORGAO", "ORGCOD", C::Codigo),
                             m("NOME", "ORGNOME", C::Texto)});
    if (a == QLatin1String("UNIORCAM.TXT"))
        return tabelaCodigo(TabelaCodigo::UnidOrcam, Arquivo, LayoutUNIORCAM(),
                            {m("ANO", "UNIANO", C::Inteiro), m("ORGAO", "UNICOD", C::Codigo),
                             m("UNIDADE", "UNICODORC", C::Codigo), m("NOME", "UNINOME", C::Texto),
                             m("IDENTIFICADOR", "UNIINDENT", C::Texto), m("CNPJ", "UNICNPJ", C::Texto)});
    if (a == QLatin1String("FUNCAO.TXT"))
        return tabelaCodigo(TabelaCodigo::Funcao, Arquivo, LayoutFUNCAO(),
                            {m("ANO", "FUNCANO", C::Inteiro), m("FUNCAO", "FUNCCOD", C::Codigo),
                             m("NOME", "FUNCNOME", C::Texto)});
    if (a == QLatin1String("SUBFUNC.TXT"))
        return tabelaCodigo(TabelaCodigo::SubFuncao, Arquivo, LayoutSUBFUNC(),
                            {m("ANO", "SUBFUNCANO", C::Inteiro), m("SUBFUNCAO", "SUBFUNCCOD", C::Codigo),
                             m("NOME", "SUBFUNCNOME", C::Texto)});
    if (a == QLatin1String("PROGRAMA.TXT"))
        return tabelaCodigo(TabelaCodigo::Programa, Arquivo, LayoutPROGRAMA(),
                            {m("ANO", "PROGANO", C::Inteiro), m("PROGRAMA", "PROGCOD", C::Codigo),
                             m("NOME", "PROGNOME", C::Texto)});
    if (a == QLatin1String("PROJATIV.TXT"))
        return tabelaCodigo(TabelaCodigo::ProjAtiv, Arquivo, LayoutPROJATIV(),
                            {m("ANO", "PROJANO", C::Inteiro), m("PROJATIV", "PROJCOD", C::Codigo),
                             m("NOME", "PROJNOME", C::Texto), m("IDENTIFICADOR", "PROJINDENT", C::Texto)});
    if (a == QLatin1String("RUBRICA.TXT"))
        return tabelaCodigo(TabelaCodigo::Rubrica, Arquivo, LayoutRUBRICA(),
                            {m("ANO", "RUBRANO", C::Inteiro), m("RUBRICA", "RUBRCOD", C::Codigo),
                             m("NOME", "RUBRNOME", C::Texto), m("TIPO_NIVEL", "RUBRTPNIVEL", C::Texto),
                             m("NIVEL", "RUBRNUMNIVEL", C::Texto)});
    if (a == QLatin1String("BREC_ANT.TXT")) {
        TipoCarga k;
        k.arquivoLido = QStringLiteral("BAL_REC.TXT");
        k.layout = &LayoutBAL_REC();
        k.tabela = QStringLiteral("QORVA_BREC_ANT");
        k.mapa = {m("CODRE", "CODRECEITA", C::Codigo),          m("UNIORCAM", "CODORGAO", C::Codigo),
                  m("ORCADA", "RECORCPERANT", C::Valor),        m("REALIZADA", "RECREALPERANT", C::Valor),
                  m("RECURSO_VINCULADO", "CODRECVINC", C::Codigo), m("NOMRE", "ESPECNATREC", C::Codigo),
                  m("TIPO", "TPNIVRECORC", C::Codigo),          m("NIVEL", "NUMNIVRECORC", C::Codigo),
                  m("CODRE_REF", "CARACPEC", C::Codigo)};
        k.chave = {QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO"), QStringLiteral("CARACPEC"),
                   QStringLiteral("CODRECVINC"), QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO")};
        k.campoComplemento = QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO");
        k.colTipo = QStringLiteral("TIPO");
        k.colEscopo = QStringLiteral("CODENTGRP");
        return k;
    }
    if (a == QLatin1String("REC_ANT.TXT")) {
        static const char *const meses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                              "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        TipoCarga k;
        k.arquivoLido = QStringLiteral("RECEITA.TXT");
        k.layout = &LayoutRECEITA();
        k.tabela = QStringLiteral("QORVA_REC_ANT");
        k.mapa = {m("CODRE", "CODRECEITA", C::Codigo), m("UNIORCAM", "CODORGAO", C::Codigo)};
        for (const char *mes : meses)
            k.mapa.push_back({QStringLiteral("REALIZADA_") + QLatin1String(mes),
                              QStringLiteral("RECREAL") + QLatin1String(mes) + QStringLiteral("PERANT"), C::Valor});
        k.mapa.push_back(m("CODRE_REF", "CARACPEC", C::Codigo));
        k.mapa.push_back(m("RECURSO_VINCULADO", "CODRECVINC", C::Codigo));
        k.chave = {QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO"), QStringLiteral("CARACPEC"),
                   QStringLiteral("CODRECVINC"), QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO")};
        k.campoComplemento = QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO");
        k.colTipo = QStringLiteral("TIPO");
        k.colEscopo = QStringLiteral("CODENTGRP");
        return k;
    }
    if (a.startsWith(QLatin1String("BVMOVANT_")) && a.endsWith(QLatin1String(".TXT"))) {
        static const char *const bimestres[6] = {"PRI", "SEG", "TER", "QUA", "QUI", "SEX"};
        TipoCarga k;
        k.arquivoLido = Arquivo;
        k.layout = &LayoutBVMOVANT();
        k.tabela = QStringLiteral("QORVA_BVMOVANT");
        k.mapa = {m("CONTA", "CODRECEITA", C::Codigo), m("UNIORCAM", "CODORGAO", C::Codigo)};
        for (int b = 0; b < 6; ++b) {
            k.mapa.push_back({QStringLiteral("DEBITO_BIM%1").arg(b + 1),
                              QStringLiteral("MOVDEB") + QLatin1String(bimestres[b]) + QStringLiteral("BIM"), C::Valor});
            k.mapa.push_back({QStringLiteral("CREDITO_BIM%1").arg(b + 1),
                              QStringLiteral("MOVCRE") + QLatin1String(bimestres[b]) + QStringLiteral("BIM"), C::Valor});
        }
        k.chave = {QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO")};
        k.colTipo = QStringLiteral("TIPO");
        k.colEscopo = QStringLiteral("CODENTGRP");
        return k;
    }
    return std::nullopt;
}

// Keys compare as the database compares them: trailing blanks do not count.
QString parteChave(const db::Value &v)
{
    if (const auto *t = std::get_if<QString>(&v)) {
        QString s = *t;
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    return {};
}

QString comSeparador(const QString &pasta)
{
    const QString p = QDir::toNativeSeparators(pasta.trimmed());
    return p.endsWith(QDir::separator()) ? p : p + QDir::separator();
}

// The observer's label is cleared however the load ends.
struct LegendaLimpa {
    ObservadorCarga *o;
    ~LegendaLimpa()
    {
        if (o)
            o->legenda(QString());
    }
};

} // namespace

QString TabelaCarga(const QString &Arquivo)
{
    const auto k = tipoCarga(Arquivo);
    return k ? k->tabela : QString();
}

ResultadoAnt CARGA_ARQUIVO(db::Database &db, const ContextoCarga &ctx, const QString &Arquivo,
                           ObservadorCarga *observador)
{
    ResultadoAnt r;
    const auto tipo = tipoCarga(Arquivo);
    if (!tipo)
        return {false, QStringLiteral("Ocorreu erro na carga do arquivo : ") + Arquivo +
                           QStringLiteral("\nTipo de arquivo desconhecido.")};
    const TipoCarga &k = *tipo;
    const QString pasta = comSeparador(ctx.CaminhoTXTAnt);

    // The file that is read is the one whose presence is checked.
    QString caminho;
    try {
        caminho = LocalizaArquivoAnt(ctx.CaminhoTXTAnt, k.arquivoLido);
    } catch (const AppError &e) {
        return {false, e.message()};
    }
    if (caminho.isEmpty())
        return {false, QStringLiteral("Arquivo ") + pasta + k.arquivoLido +
                           QStringLiteral(" não encontrado no diretório especificado")};

    LegendaLimpa limpa{observador};
    if (observador)
        observador->legenda(QStringLiteral("Aguarde..importando arquivo ") + Arquivo);

    std::optional<ArquivoAnterior> arquivo;
    try {
        arquivo = ArquivoAnterior::le(caminho);
    } catch (const ArquivoAnterior::NaoAbre &) {
        return {false, QStringLiteral("Erro na abertura do arquivo !!! ") + pasta};
    } catch (const AppError &e) {
        // Not a regular file, empty, or holding a byte no such file holds.
        return {false, e.message()};
    }

    const ResultadoAnt cab = ValidaArquivoAnt(arquivo->cabecalho(), QDir::toNativeSeparators(caminho), ctx.CNPJ,
                                              ctx.exercicio - 1);
    if (!cab.ok)
        return cab;

    int total = 0;
    try {
        total = arquivo->registros();
    } catch (const AppError &e) {
        return {false, e.message()};
    }

    // The columns each record must reach; only the trailing complement may be
    // missing (older layouts), and is then "0000".
    int minimo = 0;
    for (const Mapa &c : k.mapa)
        minimo = std::max(minimo, k.layout->campo(c.campo).fim());
    const CampoPAD *complemento = k.campoComplemento.isEmpty() ? nullptr : &k.layout->campo(k.campoComplemento);

    QStringList colunas;
    for (const Mapa &c : k.mapa)
        colunas << c.coluna;
    if (complemento)
        colunas << QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO");
    colunas << k.colTipo << k.colEscopo;
    std::vector<int> posChave;
    for (const QString &c : k.chave)
        posChave.push_back(static_cast<int>(colunas.indexOf(c)));
    posChave.push_back(static_cast<int>(colunas.size()) - 2);
    posChave.push_back(static_cast<int>(colunas.size()) - 1);

    if (observador)
        observador->progressoArquivo(0, total);
    try {
        // The keys found are those another user's load of the scope has
        // committed: both loading at once would insert the file twice.
        db::Transaction tx(db, db::ReservaEscrita{{k.tabela}});
        const db::Params escopo{ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())};

        // The keys already there for the scope.
        QSet<QString> presentes;
        {
            QStringList colsChave = k.chave;
            colsChave << k.colTipo << k.colEscopo;
            db.forEach({QStringLiteral("SELECT ") + colsChave.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                            k.tabela + QStringLiteral(" WHERE ") + k.colTipo + QStringLiteral(" = ? AND ") +
                            k.colEscopo + QStringLiteral(" = ?"),
                        escopo},
                       [&](const db::Row &row) {
                           QStringList partes;
                           for (int i = 0; i < row.columnCount(); ++i) {
                               const db::Value &v = row.value(i);
                               partes << (std::holds_alternative<qint64>(v) ? QString::number(row.integer(i))
                                                                             : parteChave(db::Value(row.text(i))));
                           }
                           presentes.insert(partes.join(QChar(0x1f)));
                       });
        }

        QStringList marcas;
        for (int i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        db::Comando insere(db, QStringLiteral("INSERT INTO ") + k.tabela + QStringLiteral(" (") +
                                   colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));

        // A field refused by its kind: its line, column and characters.
        auto recusa = [](int i, const QString &coluna, const char *motivo, const QString &campo) {
            return std::invalid_argument(QStringLiteral("Linha %1, %2: %3 \"%4\".")
                                             .arg(i + 2)
                                             .arg(coluna, QString::fromUtf8(motivo), campo)
                                             .toStdString());
        };
        db::Params valores;
        arquivo->percorre([&](const QString &linha, int i) {
            arquivo->confereTamanho(linha, i, minimo);
            valores.clear();
            for (const Mapa &c : k.mapa) {
                const CampoPAD &def = k.layout->campo(c.campo);
                const QString campo = linha.mid(def.inicio - 1, def.tamanho);
                try {
                    ConfereSinal(def, campo);
                } catch (const std::invalid_argument &e) {
                    throw recusa(i, c.coluna, e.what(), campo);
                }
                switch (c.conversao) {
                case Conversao::Codigo:
                    valores.emplace_back(campo);
                    break;
                case Conversao::Texto:
                    valores.emplace_back(campo.trimmed());
                    break;
                case Conversao::Inteiro:
                    try {
                        valores.emplace_back(LeInteiroCampo(def, campo));
                    } catch (const std::invalid_argument &e) {
                        throw recusa(i, c.coluna, e.what(), campo);
                    }
                    break;
                case Conversao::Valor:
                    try {
                        valores.emplace_back(LeValorPAD(campo));
                    } catch (const std::invalid_argument &) {
                        throw recusa(i, c.coluna, "valor inválido", campo);
                    }
                    break;
                }
            }
            if (complemento) {
                QString v;
                if (linha.size() >= complemento->inicio)
                    arquivo->confereTamanho(linha, i, complemento->fim());
                if (linha.size() >= complemento->fim())
                    v = k.layout->corta(linha, k.campoComplemento);
                try {
                    ConfereSinal(*complemento, v);
                } catch (const std::invalid_argument &e) {
                    throw recusa(i, k.campoComplemento, e.what(), v);
                }
                valores.emplace_back(v.trimmed().isEmpty() ? QStringLiteral("0000") : v);
            }
            valores.insert(valores.end(), escopo.begin(), escopo.end());

            QStringList partes;
            for (int p : posChave)
                partes << parteChave(valores[static_cast<std::size_t>(p)]);
            const QString chave = partes.join(QChar(0x1f));
            if (!presentes.contains(chave)) {
                insere.executa(valores);
                presentes.insert(chave);
            }
            if (observador)
                observador->progressoArquivo(i + 1, total);
        });
        tx.commit();
    } catch (const db::DbError &e) {
        // A full disk or a lost server is no fault of the file: the user
        // reads what happened, and that the file itself is sound.
        if (const CondicaoBanco c = condicaoBanco(e.codigos()); c != CondicaoBanco::Desconhecida)
            return {false, mensagemCondicao(c) + QLatin1Char('\n') + QStringLiteral("A carga de ") + Arquivo +
                               QStringLiteral(" foi interrompida e nada dela foi gravado; o arquivo não tem erro e a "
                                              "carga pode ser repetida.")};
        return {false, QStringLiteral("Ocorreu erro na carga do arquivo : ") + Arquivo + QLatin1Char('\n') +
                           e.message()};
    } catch (const AppError &e) {
        return {false, QStringLiteral("Ocorreu erro na carga do arquivo : ") + Arquivo + QLatin1Char('\n') +
                           e.message()};
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Ocorreu erro na carga do arquivo : ") + Arquivo + QLatin1Char('\n') +
                           QString::fromStdString(e.what())};
    }

    if (observador) {
        if (k.codigo)
            observador->tabelaCarregada(*k.codigo);
        else
            observador->arquivoConcluido();
    }
    return r;
}

} // namespace qorva::pad
