/* The suite's definitions database (TABDEF/TCE_PCASP.FDB): catalogues that
   every fiscal year's database shares. Dialect 3; default character set
   WIN1252. */

/* The national (and each state court's) expenditure elements by year: UF
   the state, or 'ZZ' for the national catalogue; CATEC the element's digits
   without points (319011 ...). */
CREATE TABLE TABCATEC (
  UF VARCHAR(2) NOT NULL,
  ANO VARCHAR(4) NOT NULL,
  CATEC VARCHAR(20) NOT NULL,
  DESCRICAO VARCHAR(250),
  CONSTRAINT PK_TABCATEC PRIMARY KEY (UF, ANO, CATEC)
);

GRANT ALL ON TABCATEC TO USER AYJPKCV5;
