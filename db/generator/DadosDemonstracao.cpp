// The demo's completions: what the user would have done to the built
// years before opening the program (journal numbering, cash orders, the
// councillors' annex, last December's PAD files, the user's settings).

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

namespace {
const QString kIndiceChave = QStringLiteral("GERADOR_CONDIA_CHAVE");
} // namespace

// The demo's journal as the user leaves it after numbering every month in
// the accounting sequence window, all entities at once: the journal file
// runs without that chore, and entries written apart from the events get
// their numbers too.
void numeraDiario(const QString &caminho)
{
    // A month's numbers are one transaction of updates all over the journal.
    AjusteCarga carga(caminho);
    db::Conexao db;
    db.abre(caminho);
    std::vector<int> entidades;
    db.paraCada(db::Sql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA")),
               [&](const db::Registro &r) { entidades.push_back(static_cast<int>(r.inteiro(0))); });
    // The numbering updates one group of entries at a time, found by its
    // key; without an index on the key each update reads the entries of the
    // whole day, which the scale factor multiplies as it multiplies the
    // groups: the time grew with the square of the factor. The index is the
    // numbering's own and goes with it: the database keeps the schema the
    // program knows. Only the database's owner changes its tables.
    db::Conexao dono;
    dono.abre(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    dono.executa(QStringLiteral("CREATE INDEX %1 ON CONDIA_TCE COMPUTED BY (COALESCE(CHAVE, 'NC'))").arg(kIndiceChave));
    struct RemoveIndice {
        db::Conexao &db;
        bool removido = false;
        void agora()
        {
            db.executa(QStringLiteral("DROP INDEX %1").arg(kIndiceChave));
            removido = true;
        }
        // A failed numbering's error is the one told, not the removal's.
        ~RemoveIndice()
        {
            try {
                if (!removido)
                    agora();
            } catch (...) {
            }
        }
    } indice{dono};
    pad::RenumeracaoContabil renumeracao(db);
    const exportacao::FiltroEmpresa todas(std::move(entidades));
    for (int mes = 1; mes <= 12; ++mes)
        renumeracao.renumera(todas, mes);
    indice.agora();
    dono.fecha();
    db.fecha();
    carga.encerra();
}

// The demo's cash orders agree with its journal: the bank accounts' details
// of an entity, account and source end the year with the balance the journal
// gives that cash account and source, the year's other movement in one order
// of 31 December on the first of them.
void concilaOrdensCaixa(const QString &caminho, int ano)
{
    db::Conexao db;
    db.abre(caminho);
    using Chave = std::tuple<qint64, QString, QString>;
    std::map<Chave, Decimal> diario;
    db.paraCada(db::Sql(QStringLiteral("SELECT UG, BALCO, FONCODIGO, SUM(DEBIT - CREDI) FROM CONDIA_TCE "
                                      "WHERE FONCODIGO IS NOT NULL AND (BALCO STARTING WITH '111' OR BALCO STARTING "
                                      "WITH '114') GROUP BY 1, 2, 3")),
               [&](const db::Registro &r) { diario[{r.inteiro(0), r.texto(1).trimmed(), r.texto(2)}] = r.decimal(3); });
    struct Detalhe {
        qint64 conta = 0, contad = 0;
        Decimal ordens;
    };
    std::map<Chave, Detalhe> detalhes;
    db.paraCada(db::Sql(QStringLiteral("SELECT Y.EMPRESA, Z.BALCO_TCE, Z.FONCODIGO, Z.CONTA, Z.CONTAD, "
                                      "COALESCE(SUM(OD.CREDI - OD.DEBIT), 0) FROM DESCON_DETALHE Z "
                                      "INNER JOIN DESCON Y ON Y.CONTA = Z.CONTA "
                                      "LEFT JOIN ORDCAI OD ON OD.CONTA = Z.CONTA AND OD.CONTAD = Z.CONTAD "
                                      "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5")),
               [&](const db::Registro &r) {
                   Detalhe &d = detalhes[{r.inteiro(0), r.texto(1).trimmed(), r.texto(2)}];
                   if (d.conta == 0) {
                       d.conta = r.inteiro(3);
                       d.contad = r.inteiro(4);
                   }
                   d.ordens = d.ordens + r.decimal(5);
               });
    qint64 codigo = db.primeiro(db::Sql(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM ORDCAI")))->inteiro(0);
    db::Transacao t(db);
    for (const auto &[chave, d] : detalhes) {
        // A bank account the journal never moved holds nothing.
        const auto j = diario.find(chave);
        const Decimal diferenca = (j == diario.end() ? Decimal::deInteiro(0) : j->second) - d.ordens;
        if (diferenca.zero())
            continue;
        const Decimal zero = Decimal::deInteiro(0);
        db.executa(db::Sql(QStringLiteral("INSERT INTO ORDCAI (CODIGO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {++codigo, d.conta, d.contad, QDate(ano, 12, 31), diferenca.negativo() ? -diferenca : zero,
                            diferenca.negativo() ? zero : diferenca, QStringLiteral("DEMAIS MOVIMENTOS DO EXERCÍCIO")}));
    }
    t.confirma();
}

// The councillors' annex as the chamber fixed it: the state deputy's
// subsidy of the year (RS, 2021) and the councillor's, which the chamber's
// payroll pays to its nine councillors. Kept where the annex's window keeps
// them, beside the year's database.
void escreveParametrosVereadores(const QString &pasta, const QString &base)
{
    db::Conexao db;
    db.abre(base);
    const auto cliente = db.primeiro(db::Sql(QStringLiteral("SELECT HABITANTES FROM CADCLI")));
    QString a, c;
    for (int i = 0; i < 13; ++i) {
        a += QStringLiteral("25322,25;");
        c += QStringLiteral("3333,33;");
    }
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("QORVAPARAM.ini"));
    ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ini.defineValor(QStringLiteral("ANEXO_5"), QStringLiteral("HABITANTES"),
                 cliente ? QString::number(cliente->inteiro(0)) : QString());
    ini.defineValor(QStringLiteral("ANEXO_5"), QStringLiteral("QUADRO1_A"), a);
    ini.defineValor(QStringLiteral("ANEXO_5"), QStringLiteral("QUADRO1_C"), c);
    ini.grava(arquivo);
}

// Last December's PAD files of the consolidated group, as the municipality
// sent them: the program's own December run of the previous year's database,
// into the folder that run writes (root/<year>_MES_12/GRUPO_1/). This year's
// December run reads its previous-period files (BREC_ANT, REC_ANT, BRUB_ANT,
// BVER_ANT) from them. Returns that folder with its final separator.
QString exportaDezembroAnterior(const QString &saida, int anoAnterior, const QString &raiz)
{
    // The data module opens the year its configuration file names: one of
    // last year over the same databases, in a folder of its own.
    QTemporaryDir programa;
    QTemporaryDir erros;
    if (!programa.isValid() || !erros.isValid())
        throw std::runtime_error("Não é possível criar uma pasta temporária.");
    QFile ini(QDir(programa.path()).filePath(QStringLiteral("KVOL.INI")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(kvolIni(saida, anoAnterior)) < 0 || !ini.flush())
        throw std::runtime_error("Não é possível gravar a configuração do ano anterior.");
    ini.close();
    struct VoltaPasta {
        QString pasta = pastaDoPrograma();
        ~VoltaPasta() { definePastaDoPrograma(pasta); }
    } volta;
    definePastaDoPrograma(programa.path());

    Tdm dm;
    pad::ExportacaoPAD exp(dm, nullptr, erros.path());
    pad::PedidoPAD pedido;
    pedido.gerarPor = exportacao::TipoEscopo::Grupo;
    pedido.grupo = QStringLiteral("1");
    pedido.mes = 12;
    // What a December run sends, less the previous-period files of its own
    // previous year, which the demo does not have.
    pedido.itens = QStringList{"EMPENHO", "LIQUIDAC", "PAGAMENT", "BAL_REC",  "RECEITA",  "BAL_DESP",
                               "BAL_VER", "BVER_ENC", "RD_EXTRA", "DECRETO",  "ORGAO",    "UNIORCAM",
                               "FUNCAO",  "SUBFUNC",  "PROGRAMA", "PROJATIV", "RUBRICA",  "RECURSO",
                               "CREDOR",  "CTA_DISP", "CTA_OPER", "TCE_4111"};
    pedido.raiz = raiz;
    const pad::ValidacaoPAD v = exp.valida(pedido);
    const QString falha = QStringLiteral("A exportação PAD de dezembro de %1 não foi gerada: ").arg(anoAnterior);
    if (v.recusado)
        throw std::runtime_error((falha + v.mErro.join(QLatin1Char(' '))).toStdString());
    const pad::ResultadoPAD r = exp.GERA_PAD(*v.contexto, pedido.itens);
    if (r.desfecho != exportacao::Desfecho::Sucesso)
        throw std::runtime_error((falha + r.mensagem).toStdString());
    // The year's bimonthly movement beside them, as the window's button
    // "Arquivo BVMOVANT.TXT" exports it for next year's import; its success
    // message is for a user at the window.
    DestinoMensagensGravadas mensagens;
    {
        DestinoMensagensNoEscopo escopo(&mensagens);
        if (!pad::BVMOVANT(*v.contexto, exp.servicos(), 1)) {
            QStringList textos;
            for (const auto &m : mensagens.entradas)
                textos << m.texto;
            throw std::runtime_error((falha + textos.join(QLatin1Char(' '))).toStdString());
        }
    }
    return QDir::fromNativeSeparators(v.contexto->pastaSaida) + QLatin1Char('/');
}

// The demo user's settings file: the PAD window opens on the consolidated
// group with last December's files as its previous-period folder.
void escreveConfiguracaoUsuario(const QString &pasta, const QString &pastaAnterior)
{
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(
            QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(pasta)).toStdString());
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("QORVAPARAM.ini"));
    ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ini.defineValor(QStringLiteral("QORVA"), QStringLiteral("CAMINHO_ANT"), pastaAnterior);
    ini.defineValor(QStringLiteral("QORVA"), QStringLiteral("GERAPADPOR"), QStringLiteral("GRUPO DE ENTIDADE"));
    ini.grava(arquivo);
}

} // namespace qorva::datagen::detail
